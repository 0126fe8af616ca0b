// The per-frame update without a window: dropped files, the player's
// fill-ins, the repaint it asks for, and the shutdown hook.
#include "app_state/frame_update.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app_state/main_app.h"
#include "app_state/preview_sync.h"
#include "ffmpeg/probing/probe.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

using std::chrono::milliseconds;
using std::filesystem::path;

// Runs single frames through update_app_state and checks both the state and the returned delay: 40
// ms while a probe or a job is under way, nothing when the window may sleep. Dropped paths go in
// through the frame's input and end as the opened file or the queue. The clips are made once for
// the whole suite and only read, while each test gets its own MainApp. The fill-ins from the
// player and the shutdown are called directly.
class FrameUpdateTest : public testing::Test {
protected:
    // Made once, since generating the clips for every test would be slow. The tests rely on the
    // order: 0 and 1 are videos with sound, 2 is a 64x48 still image.
    static void SetUpTestSuite() {
        media = new test::TempDir();
        clips = {test::make_mp4_with_audio(media->path(), "a.mp4"), test::make_mp4_with_audio(media->path(), "b.mp4"),
                 test::make_image(media->path(), "still.png", 64, 48)};
    }
    static void TearDownTestSuite() {
        // The folder is held by a plain pointer so that it goes here, at the end of the suite, and
        // not during static destruction.
        delete media;
        clips.clear();
    }

    FrameUpdateTest() { app.tools.ffprobe_path = test::system_ffprobe(); }

    static inline test::TempDir* media = nullptr;
    static inline std::vector<path> clips;
    MainApp app;
};

TEST_F(FrameUpdateTest, DroppedFilesAreOpenedAndAProbeKeepsTheWindowRepainting) {
    EXPECT_EQ(update_app_state(app, {}), std::nullopt);  // nothing to do: the window sleeps

    const auto repaint = update_app_state(app, {.dropped_paths = {clips[0]}});
    ASSERT_TRUE(app.input.media);
    EXPECT_EQ(app.input.media->path, clips[0]);
    EXPECT_TRUE(app.job.queue.empty());
    EXPECT_EQ(repaint, milliseconds(40));
}

TEST_F(FrameUpdateTest, SeveralDroppedFilesBecomeAQueueWithoutTheMissingOnes) {
    // The missing path sits in the middle, so the check on the queue also shows that the order of
    // the others is kept.
    update_app_state(app, {.dropped_paths = {clips[0], media->path() / "gone.mp4", clips[1]}});
    ASSERT_EQ(app.job.queue.size(), 2u);
    EXPECT_EQ(app.job.queue[0].path, clips[0]);
    EXPECT_EQ(app.job.queue[1].path, clips[1]);
    EXPECT_EQ(app.input.media->path, clips[0]);

    // One file afterwards clears the queue.
    update_app_state(app, {.dropped_paths = {clips[1]}});
    EXPECT_TRUE(app.job.queue.empty());
    EXPECT_EQ(app.input.media->path, clips[1]);
}

TEST_F(FrameUpdateTest, FilesDroppedDuringACompressionAreIgnored) {
    // Only the flag is set, no job runs. It is enough to refuse the drop and to keep the repaints
    // coming.
    app.job.compressing = true;
    const auto repaint = update_app_state(app, {.dropped_paths = {clips[0]}});
    EXPECT_FALSE(app.input.media);
    EXPECT_EQ(repaint, milliseconds(40));
}

TEST_F(FrameUpdateTest, DroppingOnlyMissingFilesChangesNothing) {
    update_app_state(app, {.dropped_paths = {clips[0]}});
    // Opening a single file leaves no queue, so one is put in by hand to show that the useless
    // drop does not clear it.
    app.job.queue = {make_batch_item(clips[0]), make_batch_item(clips[1])};
    update_app_state(app, {.dropped_paths = {media->path() / "gone.mp4"}});
    EXPECT_EQ(app.input.media->path, clips[0]);
    EXPECT_EQ(app.job.queue.size(), 2u);
}

TEST_F(FrameUpdateTest, AStillImageIsFinalAtOnceAndNeedsNoRepaint) {
    // The image is described without a probe, so nothing is pending after this frame and no
    // repaint is asked for.
    const auto repaint = update_app_state(app, {.dropped_paths = {clips[2]}});
    ASSERT_TRUE(app.input.media);
    EXPECT_TRUE(app.input.media->is_image);
    EXPECT_EQ(app.input.media->width, 64u);
    EXPECT_EQ(app.input.media->duration_secs, 5.0);
    EXPECT_FALSE(app.input.probe_rx);
    EXPECT_EQ(repaint, std::nullopt);
}

TEST_F(FrameUpdateTest, PlayerFillsInWhatTheProbeLacked) {
    app.input.media = provisional_media_info("/media/clip.mp4");
    app.preview.playback.duration = 7.5;
    app.preview.playback.width = 320;
    app.preview.playback.height = 240;
    fill_in_from_player(app);
    EXPECT_EQ(app.input.media->duration_secs, 7.5);
    // The end of the trim range follows the duration filled in, otherwise it would stay at 0 for a
    // clip of 7.5 seconds.
    EXPECT_EQ(app.settings.trim_out, 7.5);
    EXPECT_EQ(app.input.media->width, 320u);
    EXPECT_EQ(app.input.media->height, 240u);

    // What the probe knew stays.
    app.preview.playback.duration = 9.0;
    app.preview.playback.width = 640;
    // The duration and width are already set, so the player's new 9.0 and 640 must not replace
    // them.
    fill_in_from_player(app);
    EXPECT_EQ(app.input.media->duration_secs, 7.5);
    EXPECT_EQ(app.input.media->width, 320u);
}

TEST_F(FrameUpdateTest, StillImageKeepsItsDuration) {
    app.input.media = provisional_media_info(clips[2]);
    // A player may report a still as a clip of one very short frame. The image keeps its 5
    // seconds, and the trim end is not touched either.
    app.preview.playback.duration = 0.04;
    fill_in_from_player(app);
    EXPECT_EQ(app.input.media->duration_secs, 5.0);
    EXPECT_EQ(app.settings.trim_out, 0.0);
}

// In a process of its own: after shut_down no FFmpeg starts in it again.
TEST_F(FrameUpdateTest, ShutdownAsksARunningJobToStop) {
    // The block runs in a child process, whose exit code carries the result: 0 only if the flag
    // was raised. job_side shares the flag as a running job would, and std::_Exit leaves without
    // running destructors.
    EXPECT_EXIT(
        {
            shut_down(app);  // nothing runs: nothing happens
            app.job.compressing = true;
            app.job.cancel_flag = make_cancel_flag();
            const CancelFlag job_side = app.job.cancel_flag;
            shut_down(app);
            std::_Exit(job_side->load() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vantrel
