// What the preview is told of the settings without a window: the crop in
// source pixels, everything at once for a new input, and the crop again once
// the probe has told the input's frame size.
#include "app_state/settings_preview.h"

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "app_state/file_intake.h"
#include "app_state/frame_update.h"
#include "app_state/main_app.h"
#include "recording_player.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

TEST(SettingsPreview, CropFromTheRelativeRectangle) {
    MediaInfo media;
    media.width = 640;
    media.height = 480;
    const CropRect quarter{0.25f, 0.25f, 0.5f, 0.5f};

    EXPECT_EQ(preview_crop(quarter, false, media), (CropPixels{320, 240, 160, 120}));
    EXPECT_EQ(preview_crop(quarter, true, media), std::nullopt) << "the editor shows the whole picture";
    EXPECT_EQ(preview_crop(quarter, false, std::nullopt), std::nullopt);
    EXPECT_EQ(preview_crop({0.001f, 0.002f, 0.997f, 0.996f}, false, media), std::nullopt) << "whole picture";
    // Extents stay at least 16 pixels; offsets keep the crop inside.
    EXPECT_EQ(preview_crop({0.0f, 0.0f, 0.01f, 0.01f}, false, media), (CropPixels{16, 16, 0, 0}));
    EXPECT_EQ(preview_crop({0.9f, 0.95f, 0.5f, 0.5f}, false, media), (CropPixels{320, 240, 320, 240}));

    MediaInfo tiny;
    tiny.width = 10;
    tiny.height = 2;
    EXPECT_EQ(preview_crop({0.5f, 0.5f, 0.5f, 0.5f}, false, tiny), (CropPixels{16, 16, 0, 0}));

    // Before the probe has told the size there is nothing to measure against.
    MediaInfo unknown;
    EXPECT_EQ(preview_crop(quarter, false, unknown), std::nullopt);
}

TEST(SettingsPreview, ANewInputShowsTheCurrentSettingsOnceTheProbeHasTheFrameSize) {
    test::TempDir dir;
    test::ClipShape shape;
    shape.width = 320;
    shape.height = 240;
    const auto clip = test::make_video(dir.path(), "clip.mp4", shape);
    test::RecordingPlayer player;
    MainApp app;
    app.preview.player = &player;
    app.tools.ffprobe_path = test::system_ffprobe();
    app.settings.hue = 90.0f;
    app.settings.rotation = 90.0f;
    app.settings.flip_horizontal = true;
    app.settings.crop = {0.25f, 0.25f, 0.5f, 0.5f};
    app.settings.speed = SpeedPreset::X1_5;
    app.settings.pitch_semitones = -3;

    open_input(app, clip, false);
    EXPECT_EQ(player.take(), (std::vector<std::string>{
                                 fmt::format("load_file {}", clip.string()),
                                 // neutral first, as for any new input
                                 "clear_ab_loop", "set_crop none", "set_rotation 0 false false",
                                 "set_picture 0 100 0 100 100", "set_speed 1", "set_pitch 0", "set_mute false",
                                 "set_volume 100",
                                 // then what the settings make of it; the crop waits for the frame size
                                 "set_picture 90 100 0 100 100", "set_rotation 90 true false", "set_crop none",
                                 "set_speed 1.5", "set_pitch -3"}));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (app.input.probe_rx && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        update_app_state(app, {});
    }
    ASSERT_EQ(app.input.media->width, 320u);
    // The output's mute default for a clip with sound, then the crop.
    EXPECT_EQ(player.take(), (std::vector<std::string>{"set_mute false", "set_crop 160x120+80+60"}));
}

}  // namespace
}  // namespace vantrel
