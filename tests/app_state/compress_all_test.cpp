// "▶ Compress All" through the application state's own frame update, with
// the real ffprobe and FFmpeg: each file is opened, described and compressed
// in turn, and a file FFmpeg cannot read ends the run there.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app_folders.h"
#include "app_state/compression.h"
#include "app_state/file_intake.h"
#include "app_state/frame_update.h"
#include "app_state/main_app.h"
#include "ffmpeg/probing/probe.h"
#include "job_control/batch_queue.h"
#include "settings/trim_and_cuts.h"
#include "recording_player.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Holds an app wired to the real tools, two tiny valid clips and one unreadable file between them.
// Tests queue these files and then run frames until the state they wait for is reached.
class CompressAll : public testing::Test {
protected:
    void SetUp() override {
        app.tools.ffmpeg_path = test::system_ffmpeg();
        app.tools.ffprobe_path = test::system_ffprobe();
        app.preview.player = &player;
        test::ClipShape shape;
        shape.width = 96;
        shape.height = 64;
        shape.fps = 10;
        shape.seconds = 0.5;
        first = test::make_video(media.path(), "first.mp4", shape);
        // The name looks like a video, so the file gets into the queue; only reading its content
        // shows that it is none.
        broken = media / "broken.mp4";
        test::write_file(broken, "not a video at all");
        third = test::make_video(media.path(), "third.mp4", shape);
    }

    // Frames as the window runs them, until `done`; false after two minutes.
    bool run_frames_until(const std::function<bool()>& done) {
        // The deadline turns a run that hangs into a failed assertion. A steady clock is used so
        // that changes of the system time do not move it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            update_app_state(app, {});
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // One glyph per queue entry in queue order: ○ pending, ⟳ current, ✓ done, ✕ failed. "✓⟳○" is a
    // run working on its second of three files.
    std::string glyphs() const {
        std::string row;
        for (const auto& item : app.job.queue) row += batch_state_glyph(item.status.state);
        return row;
    }

    // Members are destroyed in reverse order, so the app goes before the player it points to and
    // before the folders its files lie in.
    test::TempHome home;
    test::TempDir media;
    test::RecordingPlayer player;
    MainApp app;
    fs::path first, broken, third;
};

TEST_F(CompressAll, ARunEndsAtTheFileThatFailsAndStartsOverWhenPressedAgain) {
    open_files(app, {first, broken, third});
    ASSERT_EQ(glyphs(), "○○○");
    start_batch(app);
    // The first entry is marked and its file opened by the call itself, before a single frame has
    // run.
    EXPECT_EQ(glyphs(), "⟳○○");
    ASSERT_TRUE(app.input.media);
    EXPECT_EQ(app.input.media->path, first);

    // The first file is compressed and the second opened by the frames alone.
    ASSERT_TRUE(run_frames_until([&] { return app.input.media->path == broken; })) << glyphs();
    EXPECT_EQ(glyphs(), "✓⟳○");
    EXPECT_FALSE(app.job.result) << "no result view between batch files";
    // Both conditions are needed, because the two fields are independent: a job can be running
    // with no batch position set, as in the last test.
    ASSERT_TRUE(run_frames_until([&] { return !app.job.batch_position && !app.job.compressing; })) << glyphs();

    EXPECT_EQ(glyphs(), "✓✕○");
    const std::string& error = app.job.queue[1].status.error;
    // ffprobe finds no stream in it, so FFmpeg never runs for it.
    EXPECT_EQ(error, "broken.mp4 could not be read as a video, image or audio file.");
    EXPECT_EQ(app.job.error_message, error);
    EXPECT_FALSE(app.job.result);
    // Outputs go to the folder below the temporary home under the source's name with " (1)" added.
    EXPECT_TRUE(fs::exists(output_dir() / "first (1).mp4"));
    EXPECT_FALSE(fs::exists(output_dir() / "third (1).mp4"));
    EXPECT_EQ(app.input.media->path, broken);
    // Extra frames would expose a run that stops at the failure but moves on a little later.
    for (int i = 0; i < 20; ++i) update_app_state(app, {});
    EXPECT_EQ(app.input.media->path, broken) << "no further file is opened";

    // Pressed again, every file is pending again and the first one opens.
    player.calls.clear();
    start_batch(app);
    EXPECT_EQ(glyphs(), "⟳○○");
    EXPECT_EQ(app.input.media->path, first);
    EXPECT_EQ(player.calls.front(), fmt::format("load_file {}", first.string()));
    // Let the description arrive without starting the job, so no thread outlives the test.
    ASSERT_TRUE(app.input.probe_rx);
    EXPECT_TRUE(app.input.probe_rx->receive_for(std::chrono::seconds(30)));
    app.input.probe_rx.reset();
}

TEST_F(CompressAll, TheFileOnScreenKeepsItsEditsAndTheNextHasItsWholeLength) {
    test::ClipShape shape;
    shape.width = 64;
    shape.height = 48;
    shape.fps = 10;
    shape.seconds = 3.0;
    const fs::path edited = test::make_video(media.path(), "edited.mp4", shape);
    const fs::path whole = test::make_video(media.path(), "whole.mp4", shape);
    open_files(app, {edited, whole});
    // The description has to arrive first, since the edits below need the clip's duration and a
    // filled-in trim end.
    ASSERT_TRUE(run_frames_until([&] { return !app.input.probe_rx; }));
    ASSERT_GT(app.settings.trim_out, 2.5);
    app.settings.trim_in = 0.5;
    ASSERT_TRUE(add_cut(app.settings, 1.5, app.input.media->duration_secs));
    // Must be computed before the batch starts, because the settings are replaced when the second
    // file opens.
    const double kept = kept_length(app.settings);
    // Trimming alone leaves 3.0 - 0.5 = 2.5 seconds, so anything shorter proves that the cut
    // removes something too.
    ASSERT_LT(kept, 2.5);

    start_batch(app);
    EXPECT_EQ(app.settings.trim_in, 0.5) << "the timeline keeps the range on screen";
    EXPECT_EQ(app.settings.cuts.size(), 1u);
    ASSERT_TRUE(run_frames_until([&] { return !app.job.batch_position && !app.job.compressing; })) << glyphs();
    ASSERT_EQ(glyphs(), "✓✓");

    // Measures the written file with ffprobe, so the check covers what was encoded and not just
    // the settings.
    const auto length_of = [](const fs::path& output) {
        return probe_media(output, test::system_ffprobe(), false).info.duration_secs;
    };
    EXPECT_NEAR(length_of(output_dir() / "edited (1).mp4"), kept, 0.25);
    // If the first file's edits leaked into this one, its length would be below 2.5 seconds, well
    // outside the 0.25 allowed.
    EXPECT_NEAR(length_of(output_dir() / "whole (1).mp4"), 3.0, 0.25);
}

TEST_F(CompressAll, DoesNothingWhileAJobRunsOrWithoutAQueue) {
    // Nothing has been queued yet, so there is no file to open.
    start_batch(app);
    EXPECT_FALSE(app.input.media);

    open_files(app, {first, third});
    // The flag is set by hand to stand for a running job; no worker exists, so it can simply be
    // cleared afterwards.
    app.job.compressing = true;
    start_batch(app);
    EXPECT_EQ(glyphs(), "○○");
    EXPECT_FALSE(app.job.batch_position);
    app.job.compressing = false;
    ASSERT_TRUE(app.input.probe_rx);
    // Opening the files started a description in the background; wait for it before the fixture
    // takes the clips away.
    EXPECT_TRUE(app.input.probe_rx->receive_for(std::chrono::seconds(30)));
}

}  // namespace
}  // namespace vantrel
