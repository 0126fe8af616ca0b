// The file chooser: its arguments and output, and the real zenity driven
// through X11 (skipped without a display or without zenity).
#include "app/file_dialog.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/system_queries.h"
#include "support/child_processes.h"
#include "support/installed_tool.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"
#include "support/x11_session.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A pattern rather than plain text: the anchors keep it from matching a window whose title merely
// contains these words.
const std::string CHOOSER_TITLE = "^Open Video or Image in Vantrel$";
// Shared by both argument tests, so the two choosers are held to the same list of file types.
const std::string FILTER_PATTERNS =
    "*.mp4 *.mkv *.mov *.webm *.avi *.flv *.wmv *.m4v *.ts *.mts *.3gp *.ogv *.gif *.png *.jpg *.jpeg *.webp *.bmp";

TEST(FileDialogTest, ZenityGetsTitleMultipleSelectionAndTheFilter) {
    // The line feed as separator matters: parse_dialog_output splits on it, and a path may well
    // contain spaces or zenity's default separator "|".
    EXPECT_EQ(dialog_arguments(DialogProgramKind::Zenity),
              (std::vector<std::string>{"--file-selection", "--multiple", "--separator=\n",
                                        "--title=Open Video or Image in Vantrel",
                                        "--file-filter=Videos & Images | " + FILTER_PATTERNS}));
}

TEST(FileDialogTest, KdialogGetsTitleMultipleSelectionAndTheFilter) {
    // kdialog takes the filter the other way round, patterns before the label, and needs
    // --separate-output to put each path on its own line.
    EXPECT_EQ(dialog_arguments(DialogProgramKind::Kdialog),
              (std::vector<std::string>{"--title", "Open Video or Image in Vantrel", "--multiple", "--separate-output",
                                        "--getopenfilename", "", FILTER_PATTERNS + "|Videos & Images"}));
}

TEST(FileDialogTest, OutputGivesOnePathPerLineKeepingEveryByte) {
    EXPECT_EQ(parse_dialog_output("/home/a/clip one.mp4\n/home/b/x.mkv\n"),
              (std::vector<fs::path>{"/home/a/clip one.mp4", "/home/b/x.mkv"}));
    // The last path counts even when no line feed follows it.
    EXPECT_EQ(parse_dialog_output("/x/no newline.mov"), (std::vector<fs::path>{"/x/no newline.mov"}));
    // The bytes FF and FE are never valid UTF-8 but are legal in a Linux file name, so they must
    // come through unrepaired or the file could not be opened. The blank line after the path must
    // not become an empty path.
    EXPECT_EQ(parse_dialog_output("/x/\xff\xfe.mp4\n\n"), (std::vector<fs::path>{"/x/\xff\xfe.mp4"}));
    EXPECT_TRUE(parse_dialog_output("").empty());
    EXPECT_TRUE(parse_dialog_output("\n").empty());
}

TEST(FileDialogTest, PrefersZenityAndTakesOnlyPrograms) {
    test::TempDir dir;
    const fs::path first = dir / "first";
    const fs::path second = dir / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    // Both folders exist but are empty, so the search has to end without a result rather than with
    // a guessed path.
    EXPECT_FALSE(find_dialog_program({first, second}));

    // With no zenity in either folder, kdialog is accepted.
    test::write_file(first / "kdialog", "");
    auto found = find_dialog_program({first, second});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->kind, DialogProgramKind::Kdialog);
    EXPECT_EQ(found->path, first / "kdialog");

    // zenity wins wherever it is; a folder of that name is no program.
    fs::create_directories(first / "zenity");
    // The kdialog in the first folder is still there, so this shows that the kind of program
    // outranks the order of the folders.
    test::write_file(second / "zenity", "");
    found = find_dialog_program({first, second});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->kind, DialogProgramKind::Zenity);
    EXPECT_EQ(found->path, second / "zenity");
}

TEST(FileDialogTest, WithoutAChooserTheBannerSaysSo) {
    FileDialog dialog;
    // No program at all: open has to report this itself and leave the dialog closed.
    const auto opened = dialog.open(std::nullopt, nullptr);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), NO_FILE_DIALOG_MESSAGE);
    EXPECT_FALSE(dialog.is_open());

    // Here a program is named but cannot be started. The failure must come back from open at once,
    // since a dialog left open would make the frame loop wait for an answer that never comes.
    const auto missing = dialog.open(DialogProgram{DialogProgramKind::Zenity, "/nonexistent/zenity"}, nullptr);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("File dialog failed: "), std::string::npos) << missing.error();
    EXPECT_FALSE(dialog.is_open());
}

// The real chooser on an X server of the test's own, found by its title. It
// keeps a list of recent files in the home folder: a temporary one.
class ZenityDialogTest : public ::testing::Test {
protected:
    // The program is looked up before the server is created, so a machine without zenity is not
    // made to start an X server for nothing. A kdialog found instead does not count, because these
    // tests drive zenity's window.
    void SetUp() override {
        program_ = find_dialog_program(system_program_dirs());
        SKIP_UNLESS_INSTALLED(program_ && program_->kind == DialogProgramKind::Zenity, "zenity");
        server_.emplace();
        SKIP_UNLESS_INSTALLED(server_->running(), "an X server: " << server_->error());
    }

    // Opens the chooser and waits for its window.
    void open_chooser() {
        // The callback only counts, so that a test can check how often the dialog asked for a
        // wake-up.
        const auto opened = dialog_.open(program_, [this] { ++wakes_; });
        ASSERT_TRUE(opened) << opened.error();
        EXPECT_TRUE(dialog_.is_open());
        ASSERT_TRUE(test::wait_for_window(CHOOSER_TITLE, 60s)) << "the chooser did not appear";
    }

    // Polls as the frame loop does until the chooser has answered.
    std::optional<std::vector<fs::path>> wait_for_answer() {
        // A limit on the wait, so that a chooser that hangs fails the test instead of blocking the
        // whole run.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (dialog_.is_open() && std::chrono::steady_clock::now() < deadline) {
            // A cancelled chooser gives no choice but closes the dialog, which ends the loop.
            // Running out of time returns nullopt as well, so a caller that expects a cancel must
            // also check is_open.
            if (auto choice = dialog_.take_choice()) return choice;
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }

    // Members are destroyed in reverse order, so the dialog goes before the X server its window is
    // on and before the temporary home folder.
    test::TempHome home_;
    std::optional<test::PrivateXServer> server_;
    std::optional<DialogProgram> program_;
    FileDialog dialog_;
    // Atomic, so that the count holds even if the callback runs on another thread than the test.
    std::atomic<int> wakes_ = 0;
};

TEST_F(ZenityDialogTest, ChoosingAFileHandsBackItsPath) {
    test::TempDir dir;
    test::write_file(dir / "first clip.mp4", "x");
    // An ASSERT inside open_chooser only leaves that helper; this wrapper is what stops the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(open_chooser());
    ASSERT_TRUE(test::choose_file_in_chooser(CHOOSER_TITLE, (dir / "first clip.mp4").string()));

    const auto chosen = wait_for_answer();
    ASSERT_TRUE(chosen) << "no answer from the chooser";
    // The space in the file name shows that the path comes back whole.
    EXPECT_EQ(*chosen, (std::vector<fs::path>{dir / "first clip.mp4"}));
    EXPECT_FALSE(dialog_.is_open());
    // Exactly one wake-up for one answer.
    EXPECT_EQ(wakes_.load(), 1);
}

TEST_F(ZenityDialogTest, CancellingAnswersNothing) {
    ASSERT_NO_FATAL_FAILURE(open_chooser());
    // A second request while it is open starts no second chooser.
    EXPECT_TRUE(dialog_.open(program_, nullptr));
    // Cancel is the dialog's "close": Escape, once the dialog takes keys.
    ASSERT_TRUE(test::wait_for_chooser(CHOOSER_TITLE)) << "the chooser never took the keyboard";
    test::press_key("Escape");

    EXPECT_FALSE(wait_for_answer());
    // Tells a real cancel from a time-out, which also gives no answer but leaves the dialog open.
    EXPECT_FALSE(dialog_.is_open());
    EXPECT_FALSE(test::window_exists(CHOOSER_TITLE));
}

TEST_F(ZenityDialogTest, ClosingTheWindowClosesAnOpenChooser) {
    // The X server is a child of the test too.
    const auto before = test::child_pids();
    // On the heap instead of the fixture's dialog_, so that it can be destroyed in the middle of
    // the test.
    auto dialog = std::make_unique<FileDialog>();
    ASSERT_TRUE(dialog->open(program_, nullptr));
    ASSERT_TRUE(test::wait_for_window(CHOOSER_TITLE, 60s));
    // Exactly one new child must exist first; otherwise the comparison at the end would hold even
    // if no chooser had ever started.
    ASSERT_EQ(test::child_pids().size(), before.size() + 1);
    dialog.reset();

    // The child may take a moment to disappear from the list, so this polls for up to 10 seconds
    // instead of looking once.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (test::child_pids() != before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(test::child_pids(), before) << "the chooser outlived its owner";
}

}  // namespace
}  // namespace vantrel
