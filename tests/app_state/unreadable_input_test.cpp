// Inputs the window cannot use, as it takes them in: a named pipe or a folder
// is refused with a banner before any tool sees it; a file ffprobe finds no
// media in says so at once, gets no estimate and cannot be compressed; in a
// batch such an item fails without FFmpeg and the run ends there.
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "app_state/file_intake.h"
#include "app_state/main_app.h"
#include "app_state/worker_events.h"
#include "job_control/batch_queue.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool run_frames_until(MainApp& app, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 1min;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        receive_worker_events(app);
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class UnreadableInput : public testing::Test {
protected:
    void SetUp() override {
        app.tools.ffmpeg_path = test::system_ffmpeg();
        app.tools.ffprobe_path = test::system_ffprobe();
        test::write_file(notes, "These are meeting notes, not a video.\n");
    }

    void validate() {
        validate_settings(app.view.validation, app.settings, app.interface_settings.visible, app.input.media);
    }

    test::TempHome home;
    test::TempDir media;
    const fs::path notes = media / "notes.mp4";
    const std::string unreadable_text = "notes.mp4 could not be read as a video, image or audio file.";
    MainApp app;
};

TEST_F(UnreadableInput, PipesAndFoldersAreRefusedWithABanner) {
    ASSERT_EQ(::mkfifo((media / "live.mp4").c_str(), 0600), 0);
    fs::create_directory(media / "folder.mkv");

    open_files(app, {media / "live.mp4"});
    EXPECT_FALSE(app.input.media);
    EXPECT_FALSE(app.input.probe_rx);
    EXPECT_EQ(app.job.error_message, "live.mp4 is not a regular file.");

    // Among other files: the usable one opens, the banner names the first refused.
    const fs::path clip = test::make_video(media.path(), "clip.mp4");
    open_files(app, {media / "folder.mkv", clip, media / "live.mp4"});
    ASSERT_TRUE(app.input.media);
    EXPECT_EQ(app.input.media->path, clip);
    EXPECT_TRUE(app.job.queue.empty()) << "one usable file is no batch";
    EXPECT_EQ(app.job.error_message, "folder.mkv is not a regular file.");
}

TEST_F(UnreadableInput, LoopingLinkIsRefusedWithTheSystemsReason) {
    fs::create_symlink(media / "loop.mp4", media / "loop.mp4");
    open_files(app, {media / "loop.mp4", media / "gone.mp4"});
    EXPECT_FALSE(app.input.media);
    EXPECT_EQ(app.job.error_message, "loop.mp4 cannot be opened: Too many levels of symbolic links.");

    // A path to nothing is passed over without a word, as before.
    app.job.error_message.reset();
    open_files(app, {media / "gone.mp4"});
    EXPECT_FALSE(app.job.error_message);
}

TEST_F(UnreadableInput, FileWithoutMediaSaysSoAtOnceWithoutEstimateOrStart) {
    // A readable clip under the same settings shows an estimate.
    const fs::path clip = test::make_video(media.path(), "clip.mp4");
    open_files(app, {clip});
    ASSERT_TRUE(run_frames_until(app, [&] { return !app.input.probe_rx; }));
    validate();
    ASSERT_TRUE(app.view.validation.planner_note);
    EXPECT_TRUE(app.view.validation.validation_errors.empty());

    open_files(app, {notes});
    ASSERT_TRUE(run_frames_until(app, [&] { return !app.input.probe_rx; }));
    ASSERT_TRUE(app.input.media);
    EXPECT_TRUE(app.input.media->unreadable);
    EXPECT_EQ(app.job.error_message, unreadable_text);
    validate();
    EXPECT_EQ(app.view.validation.planner_note, std::nullopt) << "no estimate";
    // An error disables "Compress Now".
    EXPECT_EQ(app.view.validation.validation_errors, std::vector<std::string>{unreadable_text});
    EXPECT_FALSE(app.job.compressing);
}

TEST_F(UnreadableInput, BatchItemWithoutMediaFailsAndEndsTheRun) {
    test::ClipShape shape;
    shape.width = 64;
    shape.height = 48;
    shape.seconds = 0.5;
    const fs::path first = test::make_video(media.path(), "first.mp4", shape);
    const fs::path last = test::make_video(media.path(), "last.mp4", shape);
    app.job.queue = {make_batch_item(first), make_batch_item(notes), make_batch_item(last)};
    const auto opened = start_batch(app.job);
    ASSERT_TRUE(opened);
    open_input(app, *opened, true);

    ASSERT_TRUE(run_frames_until(app, [&] { return app.job.queue[1].status.state == BatchState::Failed; }));
    ASSERT_TRUE(run_frames_until(app, [&] { return !app.job.compressing; }));
    EXPECT_EQ(app.job.queue[0].status.state, BatchState::Done);
    EXPECT_EQ(app.job.queue[1].status.error, unreadable_text);
    EXPECT_EQ(app.job.queue[2].status.state, BatchState::Pending);
    EXPECT_FALSE(app.job.batch_position);
    EXPECT_EQ(app.job.error_message, unreadable_text);
    std::size_t outputs = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(home / "Downloads" / "Vantrel")) ++outputs;
    EXPECT_EQ(outputs, 1u) << "only the first item was compressed";
}

}  // namespace
}  // namespace vantrel
