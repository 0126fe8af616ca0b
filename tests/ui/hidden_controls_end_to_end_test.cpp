// Control groups hidden in the settings window while they hold a value, in
// the real program with the real libmpv and FFmpeg: the preview's picture,
// its frame and the frame-size badge show the neutral value, as the output
// does. Where a control is, a replica of the window tells (window_replica.h).
#include "window_replica.h"
#include "window_test.h"

namespace vantrel::test {
namespace {

// Red, also lightened by a brighter picture.
bool is_pure_red(Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool is_lightened_red(Rgb c) { return c.r > 200 && c.g > 90; }
bool is_pure_blue(Rgb c) { return c.b > 200 && c.r < 60 && c.g < 60; }

// A part of `picture` (in pixels) by fractions of its width and height.
Box part(const ImRect& picture, float left, float top, float right, float bottom) {
    const float width = picture.GetWidth();
    const float height = picture.GetHeight();
    return {static_cast<int>(picture.Min.x + width * left), static_cast<int>(picture.Min.y + height * top),
            static_cast<int>(picture.Min.x + width * right), static_cast<int>(picture.Min.y + height * bottom)};
}

// The right end of a window's title bar, where its close button is.
Box title_bar_end(const ImRect& window) {
    return {static_cast<int>(window.Max.x) - 40, static_cast<int>(window.Min.y) + 2, static_cast<int>(window.Max.x) - 2,
            static_cast<int>(window.Min.y) + 24};
}
bool is_light(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

class HiddenControlsEndToEndTest : public WindowTest {
protected:
    // Clicks the middle of `target` in the program, then in the replica.
    void click(const ImRect& target) {
        ASSERT_TRUE(click_in_window(window_, static_cast<int>(target.GetCenter().x),
                                    static_cast<int>(target.GetCenter().y)));
        replica_.click(target);
    }

    ImRect picture() { return replica_.control("vt_work_column", "vt_preview_picture"); }

    WindowReplica replica_{WINDOW_WIDTH, WINDOW_HEIGHT, 1.0f};
};

TEST_F(HiddenControlsEndToEndTest, TheSimplePresetShowsNoTurnAndNoBrightnessAsTheOutputHasNone) {
    // Red on the left, blue on the right: the badge reads "240 × 120".
    const fs::path clip = media_dir_ / "halves.mp4";
    run_ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=120x120:r=25:d=1", "-f", "lavfi", "-i",
                "color=c=blue:s=120x120:r=25:d=1", "-filter_complex", "[0:v][1:v]hstack", "-c:v", "libx264",
                "-pix_fmt", "yuv420p", clip.string()});
    ASSERT_NO_FATAL_FAILURE(start(program_, {clip.string()}));
    ASSERT_NO_FATAL_FAILURE(replica_.start({clip}));
    const ImRect wide = picture();
    ASSERT_TRUE(wait_for_screen("hidden_start", [&](const Screenshot& shot) {
        return all_pixels(shot, part(wide, 0.1f, 0.4f, 0.4f, 0.9f), is_pure_red) &&
               all_pixels(shot, part(wide, 0.6f, 0.4f, 0.9f, 0.9f), is_pure_blue);
    })) << "the clip never showed";

    // A quarter turn: the left half, red, on top of an upright picture.
    ASSERT_NO_FATAL_FAILURE(click(replica_.control("vt_work_column", "\u21BB 0\u00B0##vt_rotate")));
    const ImRect upright = picture();
    ASSERT_LT(upright.GetWidth(), upright.GetHeight());
    ASSERT_TRUE(wait_for_screen("hidden_turned", [&](const Screenshot& shot) {
        return all_pixels(shot, part(upright, 0.2f, 0.25f, 0.8f, 0.4f), is_pure_red) &&
               all_pixels(shot, part(upright, 0.2f, 0.6f, 0.8f, 0.9f), is_pure_blue);
    })) << "the preview did not turn";
    // Brighter: a click far right on the brightness slider.
    const ImRect brightness = replica_.control("vt_settings_scroll", "##vt_brightness");
    ASSERT_NO_FATAL_FAILURE(click(ImRect(ImVec2(brightness.Max.x - 30.0f, brightness.Min.y),
                                         ImVec2(brightness.Max.x - 10.0f, brightness.Max.y))));
    ASSERT_GT(replica_.app().settings.brightness, 50.0f);
    ASSERT_TRUE(wait_for_screen("hidden_brighter", [&](const Screenshot& shot) {
        return all_pixels(shot, part(upright, 0.2f, 0.25f, 0.8f, 0.4f), is_lightened_red);
    })) << "the preview did not lighten";

    // "Simple" in the settings window hides both controls; its close button
    // (the cross at the right end of its title bar) closes it.
    ASSERT_NO_FATAL_FAILURE(click(replica_.control("vt_settings_column", "\u2699 Settings")));
    ASSERT_NO_FATAL_FAILURE(click(replica_.control("vt_options_scroll", "Simple")));
    EXPECT_FALSE(replica_.app().interface_settings.visible.transform_tools);
    EXPECT_FALSE(replica_.app().interface_settings.visible.brightness);
    const Box title_end = title_bar_end(replica_.window_rect("vt_settings_modal"));
    const auto with_window = wait_for_screen("hidden_simple", [&](const Screenshot& shot) {
        return find_pixels(shot, title_end, is_light).has_value();
    });
    ASSERT_TRUE(with_window) << "no settings window with its close button";
    const Box cross = *find_pixels(*with_window, title_end, is_light);
    ASSERT_NO_FATAL_FAILURE(click(ImRect(ImVec2(static_cast<float>(cross.min_x), static_cast<float>(cross.min_y)),
                                         ImVec2(static_cast<float>(cross.max_x), static_cast<float>(cross.max_y)))));
    ASSERT_FALSE(replica_.app().view.settings_open) << "the replica's settings window stayed";
    // The pointer off every control: no tooltip over what is judged.
    ASSERT_TRUE(hover_in_window(window_, 4, 4));

    // The preview as the replica now lays it out: wide, red left and blue
    // right in their own colours, and the badge reading "240 × 120".
    const ImRect neutral_picture = picture();
    ASSERT_GT(neutral_picture.GetWidth(), neutral_picture.GetHeight());
    const auto badge = replica_.line_ending_with("240 \u00D7 120");
    ASSERT_TRUE(badge);
    const auto neutral = wait_for_screen("hidden_neutral", [&](const Screenshot& shot) {
        return all_pixels(shot, part(neutral_picture, 0.1f, 0.4f, 0.4f, 0.9f), is_pure_red) &&
               all_pixels(shot, part(neutral_picture, 0.6f, 0.4f, 0.9f, 0.9f), is_pure_blue);
    });
    ASSERT_TRUE(neutral) << "the preview keeps the hidden turn or brightness";
    EXPECT_LT(replica_.mismatch(*neutral, *badge), TEXT_MISMATCH_TOLERANCE) << "the badge does not read 240 × 120";

    // And the output is neither turned nor lightened.
    const ImRect compress = replica_.control("vt_action_area", "Compress Now###vt_compress");
    ASSERT_TRUE(click_in_window(window_, static_cast<int>(compress.GetCenter().x),
                                static_cast<int>(compress.GetCenter().y)));
    ASSERT_TRUE(wait_for_screen("hidden_result", [&](const Screenshot& shot) {
        return shows_result_title(shot, COLUMNS_TOP);
    })) << "no result view";
    const fs::path output = wait_for_output();
    ASSERT_FALSE(output.empty()) << "no output";
    EXPECT_NE(probe_streams(output).find("h264|video|240|120"), std::string::npos) << probe_streams(output);
    const auto frame = first_frame(output);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(is_pure_red(frame->at(60, 60))) << "left";
    EXPECT_TRUE(is_pure_blue(frame->at(180, 60))) << "right";
}

}  // namespace
}  // namespace vantrel::test
