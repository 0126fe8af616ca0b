/*
 * Starts real helper processes through `spawn_child` and `launch_detached` and checks the outcome
 * from outside, using process groups, pipe contents, exit codes and wait calls. Cases that need a
 * running `ChildProcess` get it from `start`, whose first argument tells `scripted_child` what to
 * do. Where a test reads output, it drains the pipe to its end before it waits for the exit code.
 * Tests about reaping ask the kernel about the bare process id, because the owning object is gone
 * or reassigned by then.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/child_processes.h"
#include "support/helper_program.h"
#include "support/scoped_stdin.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::helper_program;

constexpr ChildStreams PIPED{ChildInput::Null, ChildOutput::Pipe, ChildOutput::Pipe};

// Throws when the launch fails, so the running test fails with the launch error instead of using
// an empty result.
ChildProcess start(const std::vector<std::string>& args, ChildStreams streams = PIPED) {
    auto child = spawn_child(helper_program("scripted_child"), args, streams);
    if (!child) throw std::runtime_error(child.error());
    return std::move(*child);
}

// True only once the id is no longer a child of this process. WNOWAIT leaves an ended child
// waitable, so asking does not itself reap it, and WNOHANG makes a running child give 0, hence
// false.
bool reaped(ProcessId id) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(id), &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD;
}

TEST(ChildProcess, RunsInItsOwnProcessGroup) {
    auto child = start({"sleep", "60"});
    EXPECT_EQ(getpgid(static_cast<pid_t>(child.id())), child.id());
    EXPECT_NE(getpgid(static_cast<pid_t>(child.id())), getpgid(0));
}

// Not even the descriptors this test program was started with and would
// pass on (a harness may leave some open without close-on-exec).
TEST(ChildProcess, InheritsOnlyItsStandardStreams) {
    // Opened without O_CLOEXEC, so a plain fork and exec would pass it on and the child would list
    // a fourth descriptor.
    const int inheritable = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(inheritable, 3);
    // A running sibling keeps this process's pipe ends open meanwhile.
    auto sibling = start({"sleep", "60"});
    auto child = start({"list-fds"});
    EXPECT_EQ(read_to_end(child.stdout_pipe()), "0 1 2");
    ::close(inheritable);
    EXPECT_EQ(child.wait(), 0);
}

TEST(ChildProcess, InputIsTheNullDeviceOrInherited) {
    test::ScopedStdin stdin_with_data("parent input");
    // This child runs first, while the parent's input is still unread: if it were connected by
    // mistake, it would print that text.
    auto not_connected = start({"copy-stdin"}, {ChildInput::Null, ChildOutput::Pipe, ChildOutput::Pipe});
    EXPECT_EQ(read_to_end(not_connected.stdout_pipe()), "");
    auto inherited = start({"copy-stdin"}, {ChildInput::Inherit, ChildOutput::Pipe, ChildOutput::Pipe});
    EXPECT_EQ(read_to_end(inherited.stdout_pipe()), "parent input");
    EXPECT_EQ(not_connected.wait(), 0);
    EXPECT_EQ(inherited.wait(), 0);
}

TEST(ChildProcess, DiscardedOutputHasNoPipe) {
    auto child = start({"exit", "4"}, {ChildInput::Null, ChildOutput::Null, ChildOutput::Pipe});
    EXPECT_FALSE(child.stdout_pipe().is_open());
    EXPECT_EQ(read_to_end(child.stderr_pipe()), "err");
    EXPECT_EQ(child.wait(), 4);
    EXPECT_EQ(child.wait(), 4) << "a second wait returns the same code";
}

TEST(ChildProcess, SignalEndReports128PlusTheSignal) {
    // Signals a sanitizer runtime in the helper would not intercept.
    for (int signal : {SIGTERM, SIGKILL, SIGUSR1}) {
        auto child = start({"raise", std::to_string(signal)});
        // For example, SIGKILL is 9 on Linux, so the expected code is 137.
        EXPECT_EQ(child.wait(), 128 + signal) << signal;
    }
}

TEST(ChildProcess, DroppedBeforeWaitKillsAndReapsTheChild) {
    ProcessId id = 0;
    {
        auto child = start({"sleep", "60"});
        id = child.id();
    }
    EXPECT_TRUE(reaped(id));

    auto first = start({"sleep", "60"});
    id = first.id();
    // The new child is started before the assignment ends the old one, so the old id must be saved
    // beforehand.
    first = start({"exit", "0"});
    EXPECT_TRUE(reaped(id)) << "a child replaced by assignment is ended too";
    EXPECT_EQ(first.wait(), 0);
}

TEST(ChildProcess, KillLeavesProcessesThatAreNotOurLiveChildrenAlone) {
    // A child made without spawn_child stands for any foreign process.
    pid_t foreign = fork();
    ASSERT_GE(foreign, 0);
    if (foreign == 0) {
        // Keeps the forked copy from running on into the rest of the tests; `_exit` would also
        // skip the exit handlers copied from the parent.
        pause();
        _exit(0);
    }
    kill_child(foreign);
    // Gives a wrongly sent signal time to act; waitpid with WNOHANG then returns 0 only if the
    // child has not ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int status = 0;
    EXPECT_EQ(waitpid(foreign, &status, WNOHANG), 0) << "still running";
    kill(foreign, SIGKILL);
    waitpid(foreign, &status, 0);
}

TEST(ChildProcess, DetachedLaunchLeavesNoZombie) {
    test::TempDir dir;
    const auto marker = dir / "started";
    // Children that already exist are left out of the count, so leftovers of other tests cannot
    // affect it.
    const std::vector<pid_t> earlier = test::child_pids();
    ASSERT_TRUE(launch_detached(helper_program("scripted_child"), {"touch", marker.string()}).has_value());
    const auto launched = [&] {
        return std::ranges::count_if(test::child_pids(),
                                     [&](pid_t pid) { return std::ranges::find(earlier, pid) == earlier.end(); });
    };

    // The program runs on its own; the launch returned before it finished.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(marker) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(marker));
    // Once it has ended, the launch's own wait reaps it: it is no child of
    // this program any more, not even a zombie.
    while (launched() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(launched(), 0);
}

TEST(ChildProcess, DetachedLaunchOfAMissingProgramFails) {
    auto launched = launch_detached("/nonexistent/xdg-open", {});
    ASSERT_FALSE(launched.has_value());
    // The text for ENOENT shows that a failed start reaches the caller even for a detached launch.
    EXPECT_EQ(launched.error(), "/nonexistent/xdg-open: No such file or directory");
}

}  // namespace
}  // namespace vantrel
