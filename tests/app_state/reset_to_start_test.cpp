/*
 * Checks that a reset clears the input, the job's result and queue, and the edits, while leaving
 * the output format and the preview warning alone. Both tests fill a MainApp by hand and run
 * validate_settings with a typed bitrate of "5" to get messages. The first then looks at the
 * cleared state, the second validates the same file and settings again. Clearing the messages
 * alone would not be enough: the second test fails if validation still treats the unchanged input
 * as already checked.
 */
#include "app_state/reset_to_start.h"

#include <gtest/gtest.h>

#include "app_state/main_app.h"
#include "ffmpeg/probing/probe.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

TEST(ResetToStartTest, ClearsTheInputTheResultAndTheEdits) {
    test::TempDir dir;
    const auto clip = test::make_video(dir.path(), "clip.mp4");
    MainApp app;
    app.input.media = provisional_media_info(clip);
    // The probe's answer is never taken here, so the reset has to drop the receiver whether or not
    // the probe has finished.
    app.input.probe_rx = start_probe(clip, test::system_ffprobe(), false);
    app.job.result.emplace();
    app.job.result->output_path = clip;
    app.job.error_message = "Preview error: x";
    app.job.queue = {make_batch_item(clip), make_batch_item(clip)};
    app.job.batch_position = 1;
    app.settings.crop = CropRect{0.1f, 0.2f, 0.5f, 0.5f};
    app.settings.cuts = {CutSegment{1, 0.2, 0.4}, CutSegment{2, 0.5, 0.6}};
    app.settings.trim_in = 0.1;
    app.settings.trim_out = 0.9;
    app.timeline.zoom = 8.0;
    app.timeline.view_start = 3.5;
    app.settings.manual_bitrate_text = "5";
    validate_settings(app.view.validation, app.settings, app.interface_settings.visible, app.input.media);
    // These guard the checks after the reset, since finding the messages empty proves nothing
    // unless there were some before.
    ASSERT_FALSE(app.view.validation.validation_errors.empty());
    ASSERT_TRUE(app.view.validation.planner_note);
    // What the reset leaves alone.
    app.settings.output_format = OutputFormat::WebM;
    app.preview.preview_warning = "OpenGL context unavailable";

    reset_to_start(app);

    EXPECT_FALSE(app.input.media);
    EXPECT_FALSE(app.input.probe_rx);
    EXPECT_FALSE(app.job.result);
    EXPECT_FALSE(app.job.error_message);
    EXPECT_TRUE(app.job.queue.empty());
    EXPECT_FALSE(app.job.batch_position);
    EXPECT_EQ(app.settings.crop, CropRect{});
    EXPECT_TRUE(app.settings.cuts.empty());
    EXPECT_EQ(app.settings.trim_in, 0.0);
    // Zero, not the clip's length, because no input is left to measure the range against.
    EXPECT_EQ(app.settings.trim_out, 0.0);
    EXPECT_EQ(app.timeline.zoom, 1.0);
    EXPECT_EQ(app.timeline.view_start, 0.0);
    EXPECT_TRUE(app.view.validation.validation_errors.empty());
    EXPECT_TRUE(app.view.validation.validation_warnings.empty());
    EXPECT_FALSE(app.view.validation.planner_note);
    EXPECT_EQ(app.view.validation.validation_fingerprint, 0u);
    EXPECT_EQ(app.settings.output_format, OutputFormat::WebM);
    EXPECT_TRUE(app.preview.preview_warning);
}

TEST(ResetToStartTest, MessagesComeBackForTheSameFileAndSettings) {
    test::TempDir dir;
    const auto clip = test::make_video(dir.path(), "clip.mp4");
    MainApp app;
    app.settings.manual_bitrate_text = "5";
    app.input.media = provisional_media_info(clip);
    validate_settings(app.view.validation, app.settings, app.interface_settings.visible, app.input.media);
    // A copy, because the reset empties the original list.
    const auto errors = app.view.validation.validation_errors;
    ASSERT_FALSE(errors.empty());

    reset_to_start(app);
    // Only the media is put back; the typed bitrate is not, so the test relies on the reset
    // keeping that text.
    app.input.media = provisional_media_info(clip);
    validate_settings(app.view.validation, app.settings, app.interface_settings.visible, app.input.media);
    EXPECT_EQ(app.view.validation.validation_errors, errors);
}

}  // namespace
}  // namespace vantrel
