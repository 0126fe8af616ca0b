/*
 * Exercises the path from finding a tool on disk to running it and collecting its results. The
 * locating tests build small folder trees under a temporary folder and pass the executable's path
 * and the system folders in, so the search order can be checked without touching the real
 * installation, save where a test asks for it. The process tests mostly start a helper program
 * whose first argument selects its behaviour, then check exit codes, pipe contents and error
 * texts. Tests that change the environment, current folder or standard input do so through scoped
 * objects, so the change ends with the test.
 */
#include "ffmpeg/tools/tool_processes.h"

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system_queries.h"
#include "platform/pipe_reader.h"
#include "support/helper_program.h"
#include "support/scoped_env.h"
#include "support/scoped_stdin.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::helper_program;
using test::TempDir;

// A stand-in tool: an executable file with the given path.
void make_fake_tool(const fs::path& path) {
    test::write_file(path, "#!/bin/sh\necho fake\n");
    // This replaces the whole mode with 0700, which includes the execute bit that a freshly
    // written file lacks.
    fs::permissions(path, fs::perms::owner_all);
}

// True once the child has been collected. waitid fails with ECHILD when no such child is left,
// while a running child or a zombie makes it return 0. WNOHANG keeps the probe from blocking, and
// WNOWAIT leaves a zombie in place, so the probe cannot itself do the reaping it is meant to
// detect.
bool reaped(ProcessId id) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(id), &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD;
}

// --- locate_tool -----------------------------------------------------------------

struct LocateCase {
    const char* name;
    std::vector<std::string> tools;  // fake tools to create, relative to the temp folder
    std::string executable;          // relative to the temp folder
    // Written exactly as the search joins it, including any "..", or nullopt when nothing may be
    // found.
    std::optional<std::string> expected;
    const ToolCandidates* tool = &FFMPEG_TOOL;
};

// GoogleTest finds this by overload lookup and prints the case name on failure, instead of a dump
// of the struct's bytes.
void PrintTo(const LocateCase& c, std::ostream* out) { *out << c.name; }

class LocateTool : public testing::TestWithParam<LocateCase> {};

TEST_P(LocateTool, FindsTheFirstExistingCandidateAsJoined) {
    const auto& c = GetParam();
    TempDir dir;
    // The executable has to be created too: it brings its folder into being, and a path such as
    // app/../Main resolves on Linux only if app exists.
    make_fake_tool(dir / c.executable);
    for (const auto& tool : c.tools) make_fake_tool(dir / tool);

    // The empty system folder list limits the search to places derived from the executable, so an
    // installed FFmpeg cannot satisfy a case that expects nothing.
    auto found = locate_tool_from(*c.tool, dir / c.executable, {});

    if (c.expected) {
        ASSERT_TRUE(found.has_value());
        // Compared as strings because equality of paths is looser, for example about repeated
        // separators.
        EXPECT_EQ(found->string(), (dir.path() / *c.expected).string());
    } else {
        EXPECT_FALSE(found.has_value()) << *found;
    }
}

// Where a case creates two tools, the expected one shows which folder wins. The project folder is
// searched when the folder above the executable's own is named target in any letter case:
// proj/target/release/vantrel reaches proj, but proj/target/vantrel does not, since there target
// is the executable's own folder. The names become part of the test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LocateTool,
    testing::Values(
        LocateCase{"only_in_libs", {"app/libs/ffmpeg"}, "app/vantrel", "app/libs/ffmpeg"},
        LocateCase{"executable_folder_beats_libs", {"app/libs/ffmpeg", "app/ffmpeg"}, "app/vantrel", "app/ffmpeg"},
        LocateCase{"sibling_main_kept_unnormalised",
                   {"Main/node_modules/ffmpeg-static/ffmpeg"},
                   "app/vantrel",
                   "app/../Main/node_modules/ffmpeg-static/ffmpeg"},
        LocateCase{"sibling_main_before_nested_main",
                   {"app/Main/node_modules/ffmpeg-static/ffmpeg", "Main/node_modules/ffmpeg-static/ffmpeg"},
                   "app/vantrel",
                   "app/../Main/node_modules/ffmpeg-static/ffmpeg"},
        LocateCase{"nested_main_alone",
                   {"app/Main/node_modules/ffmpeg-static/ffmpeg"},
                   "app/vantrel",
                   "app/Main/node_modules/ffmpeg-static/ffmpeg"},
        LocateCase{"target_layout_reaches_project", {"proj/libs/ffmpeg"}, "proj/target/release/vantrel",
                   "proj/libs/ffmpeg"},
        LocateCase{"profile_folder_tried_fully_before_project",
                   {"proj/ffmpeg", "proj/target/release/Main/node_modules/ffmpeg-static/ffmpeg"},
                   "proj/target/release/vantrel",
                   "proj/target/release/Main/node_modules/ffmpeg-static/ffmpeg"},
        LocateCase{"upper_case_target_counts", {"proj/ffmpeg"}, "proj/TARGET/debug/vantrel", "proj/ffmpeg"},
        LocateCase{"targets_does_not_count", {"proj/ffmpeg"}, "proj/targets/release/vantrel", std::nullopt},
        LocateCase{"executable_folder_named_target_does_not_count", {"proj/ffmpeg"}, "proj/target/vantrel",
                   std::nullopt},
        LocateCase{"other_tool_name_is_not_taken", {"app/ffprobe"}, "app/vantrel", std::nullopt},
        LocateCase{"ffprobe_linux_layout",
                   {"Main/node_modules/ffprobe-static/bin/linux/x64/ffprobe"},
                   "app/vantrel",
                   "app/../Main/node_modules/ffprobe-static/bin/linux/x64/ffprobe",
                   &FFPROBE_TOOL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocateToolFolders, SystemFoldersComeLastAndOnlyWithTheBareName) {
    TempDir dir;
    make_fake_tool(dir / "app/vantrel");
    make_fake_tool(dir / "sys1/libs/ffmpeg");
    make_fake_tool(dir / "sys2/ffmpeg");
    const std::vector<fs::path> system_dirs{dir / "sys1", dir / "sys2"};

    // sys1 is listed first but holds the tool only under libs, a layout that is not tried in
    // system folders, so the search moves on to sys2.
    EXPECT_EQ(locate_tool_from(FFMPEG_TOOL, dir / "app/vantrel", system_dirs), dir / "sys2/ffmpeg");

    make_fake_tool(dir / "app/libs/ffmpeg");
    // Both places now hold a tool, and the one beside the executable wins over the system folder.
    EXPECT_EQ(locate_tool_from(FFMPEG_TOOL, dir / "app/vantrel", system_dirs), dir / "app/libs/ffmpeg");
}

TEST(LocateToolFolders, NeverSearchesPathOrTheCurrentFolder) {
    TempDir dir;
    make_fake_tool(dir / "app/vantrel");
    make_fake_tool(dir / "on_path/ffmpeg");
    make_fake_tool(dir / "current/ffmpeg");
    test::ScopedEnvVar path("PATH", (dir / "on_path").string());
    test::ScopedCurrentDir current(dir / "current");

    // Both decoys are in place here, one on PATH and one in the current folder, so an empty result
    // shows that neither was consulted.
    EXPECT_EQ(locate_tool_from(FFMPEG_TOOL, dir / "app/vantrel", {}), std::nullopt);

    // With the platform's system folders the installed FFmpeg is found there.
    auto found = locate_tool_from(FFMPEG_TOOL, dir / "app/vantrel", system_program_dirs());
    // This part needs FFmpeg installed in one of the platform's system folders.
    ASSERT_TRUE(found.has_value());
    const auto dirs = system_program_dirs();
    EXPECT_NE(std::find(dirs.begin(), dirs.end(), found->parent_path()), dirs.end()) << *found;
}

TEST(LocateToolFolders, ConvenienceFormSearchesBesideTheRunningExecutable) {
    auto executable = executable_path();
    ASSERT_TRUE(executable.has_value());
    auto found = locate_tool(FFPROBE_TOOL);
    // Two empty results would also compare equal, so the assertion that follows is what shows that
    // a tool was really found.
    EXPECT_EQ(found, locate_tool_from(FFPROBE_TOOL, *executable, system_program_dirs()));
    ASSERT_TRUE(found.has_value()) << "ffprobe is installed in a system folder here";
    EXPECT_TRUE(fs::exists(*found));
}

// The search accepts a path that merely exists, so a folder named ffmpeg is returned and hides
// later candidates. The mistake surfaces when the tool is started, with an error that names the
// path.
TEST(LocateToolFolders, DirectoryCountsAsFoundButFailsToStart) {
    TempDir dir;
    make_fake_tool(dir / "app/vantrel");
    fs::create_directories(dir / "app/ffmpeg");

    auto found = locate_tool_from(FFMPEG_TOOL, dir / "app/vantrel", {});
    ASSERT_EQ(found, dir / "app/ffmpeg");

    auto run = run_hidden(*found, {"-version"});
    ASSERT_FALSE(run.has_value());
    EXPECT_NE(run.error().find("Is a directory"), std::string::npos) << run.error();
    EXPECT_NE(run.error().find(found->string()), std::string::npos) << run.error();
}

// --- run_hidden ------------------------------------------------------------------

TEST(RunHidden, KeepsStdoutAndStderrApartAndReportsTheExitCode) {
    // An exit status has eight bits, so 0 and 255 are the ends of its range.
    for (int code : {0, 1, 3, 255}) {
        auto run = run_hidden(helper_program("scripted_child"), {"exit", std::to_string(code)});
        ASSERT_TRUE(run.has_value()) << run.error();
        EXPECT_EQ(run->exit_code, code);
        EXPECT_EQ(run->stdout_bytes, "out");
        EXPECT_EQ(run->stderr_bytes, "err");
    }
}

TEST(RunHidden, SignalledChildReports128PlusTheSignal) {
    auto run = run_hidden(helper_program("scripted_child"), {"raise", std::to_string(SIGKILL)});
    ASSERT_TRUE(run.has_value()) << run.error();
    // With SIGKILL as 9 this is 137, the value a shell would report as well.
    EXPECT_EQ(run->exit_code, 128 + SIGKILL);
}

TEST(RunHidden, DrainsMegabytesOnBothPipesAtOnce) {
    // Far beyond a pipe's buffer on each stream, written alternately: reading
    // one stream after the other would stall the child (it then dies by its
    // own alarm and the exit code shows it).
    constexpr int megabytes = 16;
    auto run = run_hidden(helper_program("scripted_child"), {"flood", std::to_string(megabytes)});
    ASSERT_TRUE(run.has_value()) << run.error();
    EXPECT_EQ(run->exit_code, 0);
    ASSERT_EQ(run->stdout_bytes.size(), megabytes * 1024u * 1024u);
    ASSERT_EQ(run->stderr_bytes.size(), megabytes * 1024u * 1024u);
    // Together with the size check this proves that each stream holds its own letter alone: one
    // stray byte from the other pipe would lower the count below 16777216.
    EXPECT_EQ(std::count(run->stdout_bytes.begin(), run->stdout_bytes.end(), 'o'), megabytes * 1024 * 1024);
    EXPECT_EQ(std::count(run->stderr_bytes.begin(), run->stderr_bytes.end(), 'e'), megabytes * 1024 * 1024);
}

TEST(RunHidden, StandardInputIsNotConnected) {
    // The parent's standard input gets real data first. If the child inherited it, copy-stdin
    // would print that text and the output would not be empty.
    test::ScopedStdin stdin_with_data("must not reach the child");
    auto run = run_hidden(helper_program("scripted_child"), {"copy-stdin"});
    ASSERT_TRUE(run.has_value()) << run.error();
    EXPECT_EQ(run->exit_code, 0);
    EXPECT_EQ(run->stdout_bytes, "");
}

TEST(RunHidden, ArgumentsArriveIntactOneByOne) {
    // The first element selects the helper's mode and is not echoed. The others would be split,
    // expanded or altered if a shell or a quoting step stood between the caller and the child.
    const std::vector<std::string> args{"echo-args",
                                        "",
                                        "two words",
                                        "-leading-dash",
                                        "quote\"inside",
                                        "it's",
                                        "back\\slash\\",
                                        "Grüße, 日本語 ümlaut.mp4",
                                        "$HOME",
                                        "*",
                                        "a;b|c&d",
                                        "line\nbreak"};
    auto run = run_hidden(helper_program("scripted_child"), args);
    ASSERT_TRUE(run.has_value()) << run.error();

    std::vector<std::string> received;
    std::string_view rest = run->stdout_bytes;
    // Each argument comes back followed by a NUL byte, the one byte an argument cannot contain. A
    // newline would not do as separator, because one argument holds one. The leading empty
    // argument arrives as a lone NUL: end is 0, an empty string is stored and one byte is removed.
    while (!rest.empty()) {
        auto end = rest.find('\0');
        ASSERT_NE(end, std::string_view::npos);
        received.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    EXPECT_EQ(received, std::vector<std::string>(args.begin() + 1, args.end()));
}

TEST(RunHidden, ProgramPathWithSpacesStarts) {
    TempDir dir;
    const auto copy = dir / "folder with spaces/child program";
    fs::create_directories(copy.parent_path());
    // copy_file also carries over the permissions, so the copy can be executed.
    fs::copy_file(helper_program("scripted_child"), copy);
    auto run = run_hidden(copy, {"exit", "7"});
    ASSERT_TRUE(run.has_value()) << run.error();
    EXPECT_EQ(run->exit_code, 7);
}

TEST(RunHidden, RunsTheRealFfprobe) {
    auto run = run_hidden("/usr/bin/ffprobe", {"-hide_banner", "-version"});
    ASSERT_TRUE(run.has_value()) << run.error();
    EXPECT_EQ(run->exit_code, 0);
    // rfind with start position 0 can match only at the beginning, which makes this a prefix test.
    EXPECT_EQ(run->stdout_bytes.rfind("ffprobe version", 0), 0u) << run->stdout_bytes;
}

TEST(RunHidden, FailsWithTheSystemErrorWhenTheProgramCannotStart) {
    TempDir dir;
    test::write_file(dir / "not_executable", "#!/bin/sh\n");
    fs::permissions(dir / "not_executable", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(dir / "a_directory");

    struct Case {
        fs::path program;
        // Linux reports an attempt to execute a directory as a permission error, so "Is a
        // directory" requires that case to be told apart from a missing execute bit.
        const char* reason;
    };
    // Root may open any file, but exec still needs an execute bit.
    for (const auto& c : {Case{dir / "missing", "No such file or directory"},
                          Case{dir / "a_directory", "Is a directory"},
                          Case{dir / "not_executable", "Permission denied"}}) {
        auto run = run_hidden(c.program, {});
        ASSERT_FALSE(run.has_value()) << c.program;
        EXPECT_EQ(run.error(), c.program.string() + ": " + c.reason);
    }
}

// --- spawn_hidden and force_stop ------------------------------------------------

TEST(SpawnHidden, PipesBelongToTheCallerAndStdinIsNotConnected) {
    test::ScopedStdin stdin_with_data("from the parent");
    auto child = spawn_hidden(helper_program("scripted_child"), {"copy-stdin"});
    ASSERT_TRUE(child.has_value()) << child.error();
    EXPECT_GT(child->id(), 0);
    EXPECT_EQ(read_to_end(child->stdout_pipe()), "") << "the child must read end of file, not our input";
    EXPECT_EQ(read_to_end(child->stderr_pipe()), "");
    // Waiting comes after both pipes were read to their end. The other order could hang with a
    // child that writes more than a pipe holds.
    EXPECT_EQ(child->wait(), 0);
}

TEST(SpawnHidden, ForceStopEndsASleepingChildAndTheWaiterReapsIt) {
    auto child = spawn_hidden(helper_program("scripted_child"), {"sleep", "60"});
    ASSERT_TRUE(child.has_value()) << child.error();
    // The id is copied before the waiter starts, so this thread need not touch the child object
    // while wait() is running on it.
    const ProcessId id = child->id();

    // As in the encoder runner: one thread waits, another stops the child.
    std::expected<int, std::string> exit_code;
    std::thread waiter([&] { exit_code = child->wait(); });
    // The pause gives the waiter time to block in wait(), so that the stop arrives during the
    // wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    force_stop(id);
    waiter.join();

    // Reading exit_code here is free of a data race because join() orders the waiter's write
    // before it.
    EXPECT_EQ(exit_code, 128 + SIGKILL);
    EXPECT_TRUE(reaped(id)) << "no zombie may be left";
    EXPECT_EQ(read_to_end(child->stdout_pipe()), "");
    force_stop(id);  // after the reap: a no-op, never a kill of a reused id
}

TEST(SpawnHidden, MissingProgramFails) {
    auto child = spawn_hidden("/nonexistent/ffmpeg", {});
    ASSERT_FALSE(child.has_value());
    EXPECT_EQ(child.error(), "/nonexistent/ffmpeg: No such file or directory");
}

}  // namespace
}  // namespace vantrel
