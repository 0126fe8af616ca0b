// What the preview is told of the settings without a window: the crop in
// source pixels, everything at once for a new input, and the crop again once
// the probe has told the input's frame size.
#include "app_state/settings_preview.h"

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "app_state/crop_editing.h"
#include "app_state/file_intake.h"
#include "app_state/frame_update.h"
#include "app_state/interface_options.h"
#include "app_state/main_app.h"
#include "recording_player.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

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

TEST(SettingsPreview, AHiddenControlGroupReachesThePlayerAsTheJobTakesIt) {
    test::TempHome home;  // the visibility choices are saved
    test::RecordingPlayer player;
    MainApp app;
    app.preview.player = &player;
    app.input.media = MediaInfo{};
    app.input.media->width = 640;
    app.input.media->height = 480;
    app.settings.hue = 45.0f;
    app.settings.contrast = 150.0f;
    app.settings.rotation = 90.0f;
    app.settings.flip_vertical = true;
    app.settings.crop = {0.25f, 0.25f, 0.5f, 0.5f};
    app.settings.pitch_semitones = 5;
    app.settings.speed = SpeedPreset::X2;
    const std::vector<std::string> chosen{"set_picture 45 100 0 150 100", "set_rotation 90 false true",
                                          "set_crop 320x240+160+120", "set_speed 2", "set_pitch 5"};
    show_settings_in_preview(app);
    ASSERT_EQ(player.take(), chosen);
    EXPECT_EQ(shown_rotation(app), 90.0f);
    EXPECT_EQ(shown_cropped_size(app), (FrameSize{320, 240}));

    struct Case {
        bool VisibleSettings::*group;
        std::string neutral;  // the call that changes when the group is hidden
        std::size_t position;
    };
    for (const Case& c : {Case{&VisibleSettings::hue, "set_picture 0 100 0 150 100", 0},
                          Case{&VisibleSettings::contrast, "set_picture 45 100 0 100 100", 0},
                          Case{&VisibleSettings::transform_tools, "set_rotation 0 false false", 1},
                          Case{&VisibleSettings::crop_tool, "set_crop none", 2},
                          Case{&VisibleSettings::speed, "set_speed 1", 3},
                          Case{&VisibleSettings::audio_pitch, "set_pitch 0", 4}}) {
        show_control_group(app, c.group, false);
        std::vector<std::string> expected = chosen;
        expected[c.position] = c.neutral;
        EXPECT_EQ(player.take(), expected) << c.neutral;
        show_control_group(app, c.group, true);
        EXPECT_EQ(player.take(), chosen) << "shown again: " << c.neutral;
    }

    // The "Simple" preset hides the transform and crop tools and the speed at once.
    choose_visibility_preset(app, visibility_presets()[2].flags);
    EXPECT_EQ(player.take(), (std::vector<std::string>{"set_picture 45 100 0 100 100", "set_rotation 0 false false",
                                                       "set_crop none", "set_speed 1", "set_pitch 5"}));
    // The preview's frame and size badge follow the player.
    EXPECT_EQ(shown_rotation(app), 0.0f);
    EXPECT_EQ(shown_crop(app), CropRect{});
    EXPECT_EQ(shown_cropped_size(app), (FrameSize{640, 480}));
}

}  // namespace
}  // namespace vantrel
