// The real program under the test display: it opens its window at the
// expected size, uses no processor time while nothing happens, and exits with
// status 0 when the window is closed.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sstream>
#include <thread>

#include "ffmpeg/tools/tool_processes.h"
#include "platform/child_process.h"
#include "platform/pipe_reader.h"
#include "support/child_processes.h"
#include "support/helper_program.h"
#include "support/offline_servers.h"
#include "support/scoped_env.h"
#include "support/temp_home.h"
#include "support/x11_session.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path XDOTOOL = "/usr/bin/xdotool";

std::string xdotool(const std::vector<std::string>& args) {
    auto output = run_hidden(XDOTOOL, args);
    return output && output->exit_code == 0 ? output->stdout_bytes : std::string();
}

// The program's window, found by its process; empty when none appears in time.
// "--all": xdotool otherwise takes any one condition, so another test's
// window with the same title on the shared display would do.
std::string wait_for_window(ProcessId pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::istringstream found(
            xdotool({"search", "--all", "--onlyvisible", "--pid", std::to_string(pid), "--name", "^Vantrel$"}));
        std::string window;
        if (found >> window) return window;
        std::this_thread::sleep_for(100ms);
    }
    return {};
}

// User and system time of the process so far, in clock ticks; -1 once it
// has ended.
long cpu_ticks(ProcessId pid) {
    const auto stat = test::read_process_stat(static_cast<pid_t>(pid));
    if (!stat || stat->state == 'Z') return -1;
    return stat->user_ticks + stat->system_ticks;
}

const std::filesystem::path PROGRAM = std::filesystem::path(VANTREL_BINARY_DIR) / "vantrel";

// The argument looks like an option but is taken as a file to open, which
// does not exist: the window opens empty, without a message.
TEST(WindowSmoke, OpensAtItsSizeSleepsWhenIdleAndExitsCleanlyOnClose) {
    // A display of its own: other tests' windows coming and going would wake
    // the program and spoil the idle measurement.
    const test::PrivateXServer server;
    ASSERT_TRUE(server.running()) << server.error();
    ASSERT_TRUE(std::filesystem::exists(PROGRAM)) << PROGRAM << " is not built";
    ASSERT_TRUE(std::filesystem::exists(XDOTOOL));

    test::TempHome home;
    const test::OfflineServers offline;
    auto child = spawn_child(PROGRAM, {"--version"}, {ChildInput::Null, ChildOutput::Null, ChildOutput::Null});
    ASSERT_TRUE(child) << child.error();
    const ProcessId pid = child->id();
    auto exit_code = std::async(std::launch::async, [&] { return child->wait(); });
    // A failed assertion returns early; the program must not outlive the test,
    // or the future above would wait for it forever.
    const struct StopOnReturn {
        ProcessId pid;
        ~StopOnReturn() { kill_child(pid); }
    } stop_on_return{pid};

    const std::string window = wait_for_window(pid, 60s);
    ASSERT_FALSE(window.empty()) << "no window appeared";
    const std::string geometry = xdotool({"getwindowgeometry", window});
    EXPECT_NE(geometry.find("Geometry: 1400x900"), std::string::npos) << geometry;
    const auto hints = run_hidden(test::helper_program("x11_size_hints"), {window});
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->stdout_bytes, "min 1100 700\n");

    // Start-up (fonts, first frames, the player) ends within a busy
    // machine's patience; then two idle seconds must cost next to nothing.
    const auto settle_deadline = std::chrono::steady_clock::now() + 30s;
    long previous = cpu_ticks(pid);
    do {
        std::this_thread::sleep_for(500ms);
        const long now = cpu_ticks(pid);
        if (now == previous) break;
        previous = now;
    } while (std::chrono::steady_clock::now() < settle_deadline);
    const long before = cpu_ticks(pid);
    std::this_thread::sleep_for(2s);
    const long after = cpu_ticks(pid);
    ASSERT_TRUE(before >= 0 && after >= 0) << "the program ended by itself";
    EXPECT_LE(after - before, 10) << "clock ticks used in two idle seconds";

    const auto closed = run_hidden(test::helper_program("x11_close_window"), {window});
    ASSERT_TRUE(closed) << closed.error();
    ASSERT_EQ(closed->exit_code, 0) << "x11_close_window: " << closed->stderr_bytes;
    if (exit_code.wait_for(30s) != std::future_status::ready) {
        kill_child(pid);
        FAIL() << "the program did not exit after its window was closed";
    }
    const auto code = exit_code.get();
    ASSERT_TRUE(code) << code.error();
    EXPECT_EQ(*code, 0);
}

TEST(WindowSmoke, WithoutADisplayItSaysWhyAndExitsWithStatusOne) {
    ASSERT_TRUE(std::filesystem::exists(PROGRAM)) << PROGRAM << " is not built";
    test::TempHome home;
    test::ScopedEnvVar no_display("DISPLAY", std::nullopt);
    test::ScopedEnvVar no_wayland("WAYLAND_DISPLAY", std::nullopt);
    auto child = spawn_child(PROGRAM, {}, {ChildInput::Null, ChildOutput::Null, ChildOutput::Pipe});
    ASSERT_TRUE(child) << child.error();
    const auto error = read_to_end(child->stderr_pipe());
    const auto code = child->wait();
    ASSERT_TRUE(error && code);
    EXPECT_EQ(*code, 1);
    EXPECT_TRUE(error->starts_with("Error: ")) << *error;
    EXPECT_TRUE(error->ends_with("\n")) << *error;
}

}  // namespace
}  // namespace vantrel
