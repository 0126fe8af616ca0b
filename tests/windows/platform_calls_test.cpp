// The Windows side of the platform layer, called as the engine calls it.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "ffmpeg/tools/tool_processes.h"
#include "platform/child_process.h"
#include "platform/known_folders.h"
#include "platform/owned_files.h"
#include "platform/shared_library.h"
#include "platform/system_environment.h"
#include "platform/system_queries.h"
#include "platform/unicode_lower_case.h"
#include "support/helper_program.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"
#include "utf8_text.h"
#include "windows/console_child.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(WindowsPlatform, KnownFoldersAreTheUsersOwn) {
    const auto roaming = roaming_app_data_folder();
    const auto local = local_app_data_folder();
    const auto downloads = downloads_folder();
    // An assertion, because the lines below dereference all three.
    ASSERT_TRUE(roaming && local && downloads);
    for (const fs::path& folder : {*roaming, *local, *downloads}) EXPECT_TRUE(folder.is_absolute()) << folder;
    // These are the names Windows gives by default, so the test expects an account whose folders
    // are not redirected to others.
    EXPECT_EQ(roaming->filename(), "Roaming");
    EXPECT_EQ(local->filename(), "Local");
    EXPECT_EQ(downloads->filename(), "Downloads");
    EXPECT_TRUE(home_folder().has_value());
    EXPECT_EQ(report_os_name(), "Windows (x86_64)");
    EXPECT_EQ(std::string(NULL_DEVICE), "NUL");
}

// Each argument reaches the child as it was given: the standard quoting
// survives blanks, quotes, backslashes before a quote and at the end, and
// letters outside the system code page. ffprobe names a missing input as it
// received it.
TEST(WindowsPlatform, ArgumentsReachTheChildUnchanged) {
    const test::TempDir dir;
    // The quoting rules at work: the name ending in a backslash has a blank and so needs quotes,
    // and its last backslash must be doubled or it would escape the closing quote. A backslash
    // before a quote, \", has to be written \\\", while the two before "slash" stay as they are.
    // The last name would be altered by a command shell, had one stood between.
    const std::vector<std::string> names = {
        "plain", "two words", "a \"quoted\" word", "back\\\\slash\\\"quote", "trailing backslash\\", "tab\there",
        "Ünïcödé Ελλάδα 日本 🎬", "%PATH% & | < > ^",
    };
    for (const std::string& name : names) {
        // Joined as text and never created: quotes, tabs and some of the other characters cannot
        // stand in a Windows file name. The input is therefore missing for every name.
        const std::string missing = path_to_utf8(dir.path()) + "\\" + name;
        const auto run = run_hidden(test::system_ffprobe(), {"-v", "error", "-i", missing});
        ASSERT_TRUE(run) << run.error();
        EXPECT_NE(run->exit_code, 0);
        // The ": " that follows the path in ffprobe's message marks where the argument ended, so a
        // lost or an added last character fails too.
        EXPECT_NE(run->stderr_bytes.find(missing + ": "), std::string::npos) << name << "\n" << run->stderr_bytes;
    }
}

TEST(WindowsPlatform, LaunchErrorsNameTheProgram) {
    const test::TempDir dir;
    // Two ways a launch fails: a file that is not there, and a folder, which exists but cannot be
    // run.
    for (const fs::path& program : {dir / "missing.exe", dir.path()}) {
        const auto child = spawn_child(program, {}, {});
        ASSERT_FALSE(child);
        EXPECT_TRUE(child.error().starts_with(path_to_utf8(program) + ": ")) << child.error();
    }
}

// kill_child goes through taskkill /F /PID; the child, which would run for
// ever, ends and is reaped.
TEST(WindowsPlatform, KillChildStopsARunningEncoder) {
    // The test source has no end and -re holds it to real time, so ffmpeg does not finish by
    // itself before the kill.
    auto child = spawn_hidden(test::system_ffmpeg(), {"-hide_banner", "-nostdin", "-re", "-f", "lavfi", "-i",
                                                      "testsrc2=size=64x64:rate=10", "-f", "null", NULL_DEVICE});
    ASSERT_TRUE(child) << child.error();
    EXPECT_TRUE(process_running(child->id()));
    const auto started = std::chrono::steady_clock::now();
    kill_child(child->id());
    // Only that waiting succeeds is checked, not the code, as the child did not end by its own
    // choice.
    const auto code = child->wait();
    ASSERT_TRUE(code) << code.error();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 60s);
    EXPECT_FALSE(process_running(child->id()));
    // The counterpart to the line above: a process_running that always said no would fail here.
    EXPECT_TRUE(process_running(current_process_id()));
}

// A tied child that writes to no pipe would run on for ever after the
// program is killed outright; the job object it was started in ends it.
TEST(WindowsPlatform, TiedChildEndsWithTheKilledProgram) {
    test::ConsoleChild parent(test::helper_program("tied_child_parent"),
                              {path_to_utf8(test::system_ffmpeg()), "-hide_banner", "-nostdin", "-re", "-f", "lavfi",
                               "-i", "testsrc2=size=64x64:rate=10", "-f", "null", NULL_DEVICE});
    // The helper prints this only after the spawn succeeded, so the encoder exists when it is
    // looked up next.
    ASSERT_TRUE(parent.wait_for_output("started", 60s)) << parent.output();
    // Taken while the parent still runs, because the encoder is found as its child. The open
    // handle goes on meaning this very process after it ends, which a bare process id would not.
    const auto encoder = parent.child_named(L"ffmpeg.exe");
    ASSERT_TRUE(encoder);
    parent.terminate();
    const bool ended = test::process_ended(*encoder, 30s);
    // Ends a surviving encoder before the failure is reported, so that none is left running after
    // the test.
    if (!ended) TerminateProcess(encoder->get(), 1);
    EXPECT_TRUE(ended) << "ffmpeg.exe outlived the program that started it";
}

TEST(WindowsPlatform, ExecutableAndLibraries) {
    const auto executable = executable_path();
    ASSERT_TRUE(executable);
    EXPECT_EQ(executable->extension(), ".exe");
    EXPECT_TRUE(executable->is_absolute());

    const auto kernel = SharedLibrary::open(fs::path(L"C:\\windows\\system32\\kernel32.dll"));
    ASSERT_TRUE(kernel) << kernel.error();
    EXPECT_TRUE(kernel->symbol("GetCurrentProcessId"));
    EXPECT_FALSE(kernel->symbol("NoSuchFunctionAnywhere"));
    // kernel32.dll is already loaded in every Windows process, so the loader itself would accept
    // this name; the refusal has to come from open.
    EXPECT_FALSE(SharedLibrary::open("kernel32.dll")) << "a bare name is never handed to the loader";
    EXPECT_FALSE(SharedLibrary::open(fs::path(L"C:\\windows\\system32\\no-such-library.dll")));
}

TEST(WindowsPlatform, LowerCaseInEveryScript) {
    // Each of these letters outside ASCII takes two bytes in UTF-8, so lowering byte by byte would
    // leave them as they were.
    EXPECT_EQ(unicode_lower_case("ÉΣЖ ABC ÄÖÜ"), "éσж abc äöü");
}

TEST(WindowsPlatform, OwnedFilesAndFolders) {
    const test::TempDir dir;
    const fs::path file = dir / path_from_utf8("Datei ß.mp4");
    const auto made = create_new_file(file);
    ASSERT_TRUE(made) << made.error().text;
    // An existing file is refused, not opened or emptied, and the error's exists flag tells this
    // case from other failures.
    const auto again = create_new_file(file);
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().exists);
    // The identity looked up by path equals the one handed back at creation.
    EXPECT_EQ(file_identity(file), *made);

    const fs::path other = dir / "further name.mp4";
    ASSERT_TRUE(add_new_name(file, other));
    EXPECT_EQ(file_identity(other), *made) << "one file under two names";
    // A taken name is refused even though it already stands for this same file.
    const auto taken = add_new_name(file, other);
    ASSERT_FALSE(taken);
    EXPECT_TRUE(taken.error().exists);
    EXPECT_FALSE(file_identity(dir / "nothing"));

    const auto folder = create_private_folder(dir.path(), "vantrel-1-");
    ASSERT_TRUE(folder) << folder.error();
    EXPECT_TRUE(path_to_utf8(folder->filename()).starts_with("vantrel-1-"));
    // The prefix has 10 characters, so 6 more are added to it: 10 + 6 = 16.
    EXPECT_EQ(path_to_utf8(folder->filename()).size(), 16u);
    EXPECT_TRUE(is_private_folder(*folder));
    EXPECT_FALSE(is_private_folder(file)) << "a file is no folder";
    EXPECT_FALSE(is_private_folder(dir / "nothing"));
}

}  // namespace
}  // namespace vantrel
