// Which children end with the program: helpers such as FFmpeg die with it
// even when it is killed outright, and go at once when it closes; desktop
// programs it started for the user stay. Each case runs in a process of its
// own (a death test), since that process is killed or closes its children.
#include "platform/child_process.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/child_processes.h"
#include "support/helper_program.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
constexpr ChildStreams QUIET{ChildInput::Null, ChildOutput::Null, ChildOutput::Null};

ChildProcess start_sleeper(ChildLifetime lifetime) {
    auto child = spawn_child(test::helper_program("scripted_child"), {"sleep", "600"}, QUIET, lifetime);
    if (!child) {
        std::fprintf(stderr, "cannot start: %s\n", child.error().c_str());
        std::_Exit(2);
    }
    return std::move(*child);
}

bool running(pid_t pid) {
    const auto stat = test::read_process_stat(pid);
    return stat && stat->state != 'Z';
}

bool ends_within(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (running(pid) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    return !running(pid);
}

// Where the process of a death test writes what its parent, `test_process`,
// reads: the death test runs this program again, so a folder made in the test
// body would be another one there.
std::filesystem::path ids_file_of(pid_t test_process) {
    return std::filesystem::temp_directory_path() / ("vantrel-lifetime-test-" + std::to_string(test_process));
}

class ChildLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ChildLifetimeTest, TiedChildDiesWithAProgramKilledOutrightAnIndependentOneStays) {
    EXPECT_EXIT(
        {
            auto tied = start_sleeper(ChildLifetime::TiedToProgram);
            auto independent = start_sleeper(ChildLifetime::Independent);
            std::ofstream(ids_file_of(::getppid())) << tied.id() << ' ' << independent.id() << '\n';
            ::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");

    pid_t tied = 0;
    pid_t independent = 0;
    std::ifstream(ids_file_of(::getpid())) >> tied >> independent;
    std::filesystem::remove(ids_file_of(::getpid()));
    ASSERT_GT(tied, 0);
    ASSERT_GT(independent, 0);
    EXPECT_TRUE(ends_within(tied, 10s)) << "the helper outlived the program";
    EXPECT_TRUE(running(independent)) << "a desktop program went with it";
    ::kill(independent, SIGKILL);
}

TEST_F(ChildLifetimeTest, ClosingKillsTiedChildrenAtOnceAndRefusesNewOnes) {
    EXPECT_EXIT(
        {
            std::string failures;
            auto tied = start_sleeper(ChildLifetime::TiedToProgram);
            auto independent = start_sleeper(ChildLifetime::Independent);
            const auto started = std::chrono::steady_clock::now();
            stop_tied_children();
            if (tied.wait() != 128 + SIGKILL) failures += "the tied child was not killed; ";
            if (std::chrono::steady_clock::now() - started > 5s) failures += "not at once; ";
            if (!running(static_cast<pid_t>(independent.id()))) failures += "the independent child went too; ";

            const auto refused = spawn_child(test::helper_program("scripted_child"), {"exit", "0"}, QUIET);
            if (refused) failures += "a tied child started after closing; ";
            else if (refused.error() != "the program is closing") failures += "refused with: " + refused.error() + "; ";
            auto desktop = spawn_child(test::helper_program("scripted_child"), {"exit", "3"}, QUIET,
                                       ChildLifetime::Independent);
            if (!desktop || desktop->wait() != 3) failures += "an independent child could not start; ";

            kill_child(independent.id());
            (void)independent.wait();
            std::fprintf(stderr, "%s\n", failures.empty() ? "as expected" : failures.c_str());
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "as expected");
}

}  // namespace
}  // namespace vantrel
