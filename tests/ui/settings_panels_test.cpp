// The settings panels, the tools under the preview and the crop overlay in
// real Dear ImGui frames without a window: nothing spills out of its column
// or overlaps at the smallest window and at the largest interface scale, the
// sections show by their rules, and clicks and drags change the settings and
// reach the preview player.
#include <array>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app_state/frame_update.h"
#include "app_state/main_app.h"
#include "app_state/recording_player.h"
#include "headless_ui.h"
#include "item_finder.h"
#include "ui/crop_transform_row.h"
#include "ui/main_window.h"

namespace vantrel {
namespace {

// The smallest window at scale 1, and the first window size at scale 1.5,
// in points.
const ImVec2 SMALLEST_WINDOW(1100.0f, 700.0f);
// Comes to about 933.3 x 600 points, so it is tighter in both directions than SMALLEST_WINDOW with
// its 1100 x 700.
const ImVec2 LARGEST_SCALE_WINDOW(1400.0f / 1.5f, 900.0f / 1.5f);

// The three kinds of media the panels tell apart: with picture and sound, with a picture only, and
// with sound only.
enum class Input { Video, StillImage, AudioOnly };

// Builds the media description by hand, so no clip has to exist on disk. Audio only is marked by a
// 0 x 0 size, a still image by is_image together with has_audio being false. The duration and
// frame rate are the same for all three.
MediaInfo media_of(Input input) {
    MediaInfo media;
    media.path = input == Input::StillImage ? "/clips/photo.png" : "/clips/clip.mp4";
    media.file_name = media.path.filename().string();
    media.size_bytes = 12'345'678;
    media.duration_secs = 10.0;
    media.fps = 25.0;
    media.width = input == Input::AudioOnly ? 0 : 1280;
    media.height = input == Input::AudioOnly ? 0 : 720;
    media.has_audio = input != Input::StillImage;
    media.is_image = input == Input::StillImage;
    return media;
}

// Used in the context text of failures, to tell which round of a loop failed.
const char* name_of(Input input) {
    switch (input) {
        case Input::Video: return "video";
        case Input::StillImage: return "still image";
        case Input::AudioOnly: return "audio only";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "";
}

class SettingsPanelsTest : public ::testing::Test {
protected:
    // The app holds a plain pointer to the recorder. A test that replaces app_ has to set this
    // pointer and the encoder flag again.
    SettingsPanelsTest() {
        app_.preview.player = &player_;
        // As on this machine's FFmpeg: the hardware check box shows.
        app_.tools.hw_encoders.h264_nvenc = true;
    }

    // Replaces the media and sets the trim end to its full length, 10 seconds. Other settings,
    // panel state and visibility flags stay as the test left them, so a second load in one test
    // builds on the first.
    void load(Input input) {
        app_.input.media = media_of(input);
        app_.settings.trim_out = app_.input.media->duration_secs;
        // Two frames: windows know their content's size from the second on.
        frame();
        // The calls recorded up to here are dropped after this frame, so that a test's later
        // take() returns only what its own actions caused.
        frame();
        player_.take();
    }

    // The state update runs before the drawing, so a setting changed by a control while drawing is
    // seen by update_app_state in the next frame at the earliest.
    void draw() {
        update_app_state(app_, {});
        draw_main_window(app_);
    }
    // The default pointer lies outside the display, so no control is hovered. A drag is a series
    // of these frames: hover, then `down` true at the start and at the end point, then `down`
    // false to release.
    void frame(ImVec2 pointer = ImVec2(-1.0f, -1.0f), bool down = false) {
        ui_->frame([this] { draw(); }, pointer, down);
    }
    void click(ImVec2 point) { ui_->click([this] { draw(); }, point); }

    // The rectangle of a control in one of the main window's child windows.
    std::optional<ImRect> find(const char* window, std::string_view label) {
        // Takes the drawing callback along, which is why tests can change a setting and call this
        // at once, without a frame() in between. Empty when the label is not drawn, which the
        // visibility tests rely on.
        return test::find_item(*ui_, [this] { draw(); }, window, label);
    }
    // A missing control is reported but does not stop the test, as a fatal assertion cannot be
    // used in a function that returns a value. The caller then goes on with a rectangle of zeros,
    // and click_item would click at (0, 0).
    ImRect must_find(const char* window, std::string_view label) {
        const auto rect = find(window, label);
        EXPECT_TRUE(rect) << label << " is not drawn in " << window;
        return rect.value_or(ImRect());
    }
    void click_item(const char* window, std::string_view label) { click(must_find(window, label).GetCenter()); }

    // Builds a new interface in place of the old one, so window pointers and scroll positions from
    // before no longer apply, while app_ and player_ keep their state. A load() or frame() has to
    // follow before windows can be looked up.
    void use_display(ImVec2 size) { ui_.emplace(size); }

    // Measured inside a frame of the window, where the fonts can be used.
    bool row_wraps(float width) {
        bool wraps = false;
        ui_->frame([&] {
            draw();
            // The width comes from the caller and not from the drawn window, so a test can ask
            // about widths the current display does not have.
            wraps = crop_transform_row_wraps(app_, width);
        });
        return wraps;
    }

    // Declared before app_, so that it is destroyed after it and the app's pointer to it stays
    // valid for the app's whole life.
    test::RecordingPlayer player_;
    MainApp app_;
    // Optional only so that use_display can replace it; it holds a value from the start.
    std::optional<test::HeadlessUi> ui_{std::in_place, ImVec2(1400.0f, 900.0f)};
};

// Whether the content drawn in `window` ends inside it, its inner margin kept.
void expect_content_fits(const char* name, const std::string& context) {
    // Reads what the last frame left behind, so the window must already have been drawn, twice for
    // its content size to settle.
    const ImGuiWindow* window = test::HeadlessUi::window_named(name);
    // Leaves this function only; the calling test goes on with its next check.
    ASSERT_NE(window, nullptr) << name << " " << context;
    const ImVec2 limit(window->Pos.x + window->Size.x - window->WindowPadding.x,
                       window->Pos.y + window->Size.y - window->WindowPadding.y);
    // CursorMaxPos is the furthest point the items reached, in screen coordinates like the limit.
    // Half a point is allowed for rounding: with the window at y 500, 100 high and a margin of 16,
    // content may end at 584.5.
    EXPECT_LE(window->DC.CursorMaxPos.y, limit.y + 0.5f) << name << " " << context;
    EXPECT_LE(window->DC.CursorMaxPos.x, limit.x + 0.5f) << name << " " << context;
}

// Rectangles overlap when they do so by more than half a point on both axes. If one ends at x =
// 100, a neighbour starting at 100 only touches it, while one starting at 99 overlaps, provided
// they also share some height.
bool overlap(const ImRect& a, const ImRect& b) {
    return a.Min.x < b.Max.x - 0.5f && b.Min.x < a.Max.x - 0.5f && a.Min.y < b.Max.y - 0.5f && b.Min.y < a.Max.y - 0.5f;
}

// Runs 2 displays x 3 inputs x 3 states, 18 layouts, each with a fresh app, then checks the preset
// row on both displays.
TEST_F(SettingsPanelsTest, NothingSpillsOutAtTheSmallestWindowOrTheLargestScale) {
    // The action area is tallest with a message line; the work column while
    // the crop is edited (its preset row shows).
    struct State {
        const char* manual_bitrate;
        bool editing;
    };
    const State states[] = {{"", false}, {"30", true}, {"5", false}};  // no message, a warning, an error
    for (const ImVec2 display : {SMALLEST_WINDOW, LARGEST_SCALE_WINDOW})
        for (const Input input : {Input::Video, Input::StillImage, Input::AudioOnly})
            for (const State& state : states) {
                const std::string context = fmt::format("{}x{} {} editing {} bitrate '{}'", display.x, display.y,
                                                        name_of(input), state.editing, state.manual_bitrate);
                use_display(display);
                // Starts each round from default settings, so that nothing carries over from the
                // one before. This also clears the player pointer and the encoder flag, hence the
                // next two lines.
                app_ = MainApp{};
                app_.preview.player = &player_;
                app_.tools.hw_encoders.h264_nvenc = true;
                // The bitrate text and the editing flag must be set before load(), since the
                // frames drawn there are the ones measured.
                app_.settings.manual_bitrate_text = state.manual_bitrate;
                app_.panels.crop.editing = state.editing;
                load(input);
                expect_content_fits("vt_action_area", context);
                expect_content_fits("vt_work_column", context);
            }

    // The four presets share the action area's row.
    for (const ImVec2 display : {SMALLEST_WINDOW, LARGEST_SCALE_WINDOW}) {
        use_display(display);
        // The app still has the settings of the last round above, with the bitrate text "5"; only
        // the media changes back to a video.
        load(Input::Video);
        const ImGuiWindow* area = test::HeadlessUi::window_named("vt_action_area");
        ASSERT_NE(area, nullptr);
        // Dear ImGui shows the part before "##" and uses the whole string as the identity, so the
        // labels must match in full. With a percent target the same presets carry other texts,
        // such as "70%" for the last one.
        const std::array<const char*, 4> labels = {"Just Convert##vt_target_preset_0", "9MB##vt_target_preset_1",
                                                   "25MB##vt_target_preset_2", "100MB##vt_target_preset_3"};
        std::optional<ImRect> previous;
        for (const char* label : labels) {
            const ImRect preset = must_find("vt_action_area", label);
            // The presets must leave 20 points free at the area's right edge, with the usual half
            // point for rounding.
            EXPECT_LE(preset.Max.x, area->Pos.x + area->Size.x - 20.0f + 0.5f) << label << " at " << display.x;
            // Each preset is compared with the one to its left; the first has none.
            if (previous) {
                EXPECT_FALSE(overlap(*previous, preset)) << label << " at " << display.x;
            }
            previous = preset;
        }
    }
}

TEST_F(SettingsPanelsTest, TheTransformCardMovesUnderTheCropButtonsWhenTheRowIsNarrow) {
    for (const ImVec2 display : {SMALLEST_WINDOW, LARGEST_SCALE_WINDOW}) {
        use_display(display);
        load(Input::Video);
        app_.panels.crop.editing = true;
        // load() drew its frames before editing was switched on, at least in the first round, so
        // the row needs one more frame to show the crop buttons.
        frame();
        const ImGuiWindow* work = test::HeadlessUi::window_named("vt_work_column");
        ASSERT_NE(work, nullptr);
        // The right edge of the content: the column's edge less its margin of 24 points.
        const float content_right = work->Pos.x + work->Size.x - 24.0f;
        const ImRect reset = must_find("vt_work_column", "\u21BA Reset Crop");
        const ImRect flip = must_find("vt_work_column", "\u21C4 H##vt_flip_h");
        const ImRect angle = must_find("vt_work_column", "##vt_rotation");
        EXPECT_FALSE(overlap(reset, flip)) << display.x;
        EXPECT_LE(angle.Max.x, content_right + 0.5f) << display.x;
        // Takes off the left margin as well, which leaves the column's width less 48. The drawn
        // layout and the function's answer must agree: the flip button lies below the reset button
        // exactly when the row wraps.
        const bool wraps = row_wraps(content_right - work->Pos.x - 24.0f);
        EXPECT_EQ(flip.Min.y > reset.Max.y, wraps) << display.x;
        // The aspect presets follow below both.
        const ImRect one_to_one = must_find("vt_work_column", "1:1##vt_crop_aspect");
        EXPECT_GT(one_to_one.Min.y, std::max(reset.Max.y, angle.Max.y)) << display.x;
        EXPECT_LE(one_to_one.Max.x, content_right + 0.5f) << display.x;
    }
    // Narrow at the largest scale, wide enough at the smallest window.
    use_display(LARGEST_SCALE_WINDOW);
    load(Input::Video);
    app_.panels.crop.editing = true;
    frame();
    // 933.3 less 496 leaves about 437 points here, and 1100 less 496 leaves 604 in the next line,
    // so the width at which the row wraps lies between the two. Both are asked on the same
    // display; only the argument differs.
    EXPECT_TRUE(row_wraps(LARGEST_SCALE_WINDOW.x - 48.0f - 380.0f - 20.0f - 48.0f));
    EXPECT_FALSE(row_wraps(SMALLEST_WINDOW.x - 48.0f - 380.0f - 20.0f - 48.0f));
}

TEST_F(SettingsPanelsTest, TheColumnScrollsWhenItsSectionsAreTaller) {
    use_display(SMALLEST_WINDOW);
    load(Input::Video);
    frame();
    const ImGuiWindow* scroll = test::HeadlessUi::window_named("vt_settings_scroll");
    ASSERT_NE(scroll, nullptr);
    // Without room to scroll the wheel would do nothing and the checks below would say nothing
    // about it.
    ASSERT_GT(scroll->ScrollMax.y, 0.0f) << "the sections are taller than the scroll area";
    const ImRect mute_before = must_find("vt_settings_scroll", "Mute Audio");
    // A negative wheel value scrolls down. Dear ImGui uses it up in one frame.
    ImGui::GetIO().MouseWheel = -3.0f;
    // The wheel goes to the window under the pointer, so the pointer has to be over the scroll
    // area. The second frame lays the sections out at the new position.
    frame(scroll->Rect().GetCenter());
    frame(scroll->Rect().GetCenter());
    EXPECT_GT(scroll->Scroll.y, 0.0f);
    const ImRect mute_after = must_find("vt_settings_scroll", "Mute Audio");
    // Scrolling down moves the content up, to a smaller y.
    EXPECT_LT(mute_after.Min.y, mute_before.Min.y);
}

TEST_F(SettingsPanelsTest, SectionsShowByTheirRules) {
    const char* scroll = "vt_settings_scroll";
    load(Input::Video);
    EXPECT_TRUE(find(scroll, "##vt_video_codec"));
    EXPECT_TRUE(find(scroll, "##vt_audio_codec"));
    EXPECT_TRUE(find(scroll, "##vt_hue_strip"));
    EXPECT_FALSE(find(scroll, "##vt_image_loop"));
    EXPECT_TRUE(find(scroll, "Hardware Acceleration (NVIDIA NVENC)"));
    EXPECT_FALSE(find(scroll, "Reset##vt_colour_reset")) << "colours are neutral";

    // GIF output: no codec picker and no audio section.
    app_.settings.output_format = OutputFormat::Gif;
    EXPECT_FALSE(find(scroll, "##vt_video_codec"));
    EXPECT_FALSE(find(scroll, "##vt_audio_codec"));
    // Put back so that the next rule is checked on its own; the mute flag below is put back for
    // the same reason.
    app_.settings.output_format = OutputFormat::Mp4;

    // Muted: the mute row only.
    app_.settings.mute_audio = true;
    EXPECT_TRUE(find(scroll, "Mute Audio"));
    EXPECT_FALSE(find(scroll, "##vt_audio_codec"));
    EXPECT_FALSE(find(scroll, "##vt_volume"));
    app_.settings.mute_audio = false;

    // Flags hide their controls; the colour section goes with its last one.
    VisibleSettings& visible = app_.interface_settings.visible;
    visible.video_codec = false;
    visible.hue = visible.saturation = visible.brightness = visible.contrast = visible.gamma = false;
    visible.crop_tool = false;
    EXPECT_FALSE(find(scroll, "##vt_video_codec"));
    EXPECT_FALSE(find(scroll, "##vt_hue_strip"));
    EXPECT_FALSE(find("vt_work_column", "\u2702 Crop Video"));
    // The crop flag takes away the crop button only; the transform card beside it stays.
    EXPECT_TRUE(find("vt_work_column", "\u21C4 H##vt_flip_h"));

    // A still image: the loop card, and no audio section.
    load(Input::StillImage);
    // The flags switched off above still hold here, as load() does not touch them.
    EXPECT_TRUE(find(scroll, "##vt_image_loop"));
    EXPECT_FALSE(find(scroll, "Mute Audio"));
}

TEST_F(SettingsPanelsTest, TargetUnitPresetsAndCustomValue) {
    load(Input::Video);
    click_item("vt_action_area", "%##vt_target_percent");
    EXPECT_TRUE(app_.settings.target_relative);
    // Switching to percent selects 50 by itself.
    EXPECT_EQ(app_.settings.target_size, 50u);
    click_item("vt_action_area", "70%##vt_target_preset_3");
    EXPECT_EQ(app_.settings.target_size, 70u);
    click_item("vt_action_area", "Just Convert##vt_target_preset_0");
    EXPECT_EQ(app_.settings.target_size, NO_SIZE_TARGET);
    click_item("vt_action_area", "MB##vt_target_mb");
    EXPECT_FALSE(app_.settings.target_relative);
    // Having no target means the same in either unit, so it survives the change of unit.
    EXPECT_EQ(app_.settings.target_size, NO_SIZE_TARGET);

    // Typing into the custom box makes it the target.
    click_item("vt_action_area", "##vt_custom_target");
    // The click above gave the box the keyboard focus. The characters wait in a queue until a
    // frame reads them.
    ImGui::GetIO().AddInputCharactersUTF8("2");
    frame();
    frame();
    EXPECT_EQ(app_.settings.custom_target_text, "2");
    // target_size holds a marker value here, not 2; the typed text stays in custom_target_text.
    EXPECT_EQ(app_.settings.target_size, CUSTOM_SIZE_TARGET);
}

TEST_F(SettingsPanelsTest, PickersChangeTheSettingsAndSpeedReachesThePreview) {
    load(Input::Video);
    const char* scroll = "vt_settings_scroll";
    click_item(scroll, "##vt_format");
    // Dear ImGui names an open list "##Combo_" plus a number for its depth, so this is the
    // beginning that all lists share. One is open at a time here, so the same name serves for each
    // picker.
    ImGuiWindow* popup = test::HeadlessUi::window_named("##Combo_");
    ASSERT_NE(popup, nullptr) << "the format list opens";
    EXPECT_FALSE(find("##Combo_", "MOV")) << "extra formats are hidden";
    click_item("##Combo_", "WebM");
    EXPECT_EQ(app_.settings.output_format, OutputFormat::WebM);

    click_item(scroll, "##vt_speed");
    click_item("##Combo_", "2x");
    EXPECT_EQ(app_.settings.speed, SpeedPreset::X2);
    // The whole list since load() is compared, so this also shows that choosing WebM sent the
    // player nothing.
    EXPECT_EQ(player_.take(), std::vector<std::string>{"set_speed 2"});

    click_item(scroll, "##vt_quality");
    click_item("##Combo_", "Custom (W\u00D7H)");
    EXPECT_EQ(app_.settings.resolution, ResolutionPreset::Custom);
    EXPECT_TRUE(find(scroll, "##vt_custom_width"));

    // Ticking this adds the formats that were missing from the list above, among them OGV.
    click_item(scroll, "Extra formats");
    click_item(scroll, "##vt_format");
    click_item("##Combo_", "OGV");
    EXPECT_EQ(app_.settings.output_format, OutputFormat::Ogv);
}

TEST_F(SettingsPanelsTest, HueStripZoomAndResetReachThePreview) {
    load(Input::Video);
    const char* scroll = "vt_settings_scroll";
    const ImRect strip = must_find(scroll, "##vt_hue_strip");
    // At zoom 1 the strip spans 360 degrees with 0 in the middle, so three quarters along is -180
    // + 0.75 x 360 = 90. The tolerance below is the hue covered by one point of the strip's width.
    click(ImVec2(strip.Min.x + strip.GetWidth() * 0.75f, strip.GetCenter().y));
    EXPECT_NEAR(app_.settings.hue, 90.0f, 360.0f / strip.GetWidth());
    const auto calls = player_.take();
    ASSERT_FALSE(calls.empty());
    // rfind with position 0 can match only at the start, so this tests for a prefix. The values
    // after it depend on the exact hue hit.
    EXPECT_EQ(calls.back().rfind("set_picture ", 0), 0u);

    click_item(scroll, "12x##vt_hue_zoom");
    EXPECT_EQ(app_.panels.hue_zoom, 12.0f);
    click_item(scroll, "+1\u00B0##vt_hue_up");
    // The button steps by one degree from the hue clicked before, even at zoom 12.
    EXPECT_NEAR(app_.settings.hue, 91.0f, 360.0f / strip.GetWidth());

    click_item(scroll, "Reset##vt_colour_reset");
    EXPECT_EQ(app_.settings.hue, 0.0f);
    EXPECT_EQ(app_.panels.hue_zoom, 1.0f);
    // The neutral picture: after the reset the player gets default values, and the reset button
    // goes away again.
    EXPECT_EQ(player_.take().back(), "set_picture 0 100 0 100 100");
    EXPECT_FALSE(find(scroll, "Reset##vt_colour_reset"));
}

TEST_F(SettingsPanelsTest, CropEditingOnThePreview) {
    load(Input::Video);
    const char* work = "vt_work_column";
    click_item(work, "\u2702 Crop Video");
    EXPECT_TRUE(app_.panels.crop.editing);
    // The player shows the uncropped frame while the crop is edited, so that the rectangle can be
    // placed anywhere on it.
    EXPECT_EQ(player_.take(), std::vector<std::string>{"set_crop none"});

    click_item(work, "1:1##vt_crop_aspect");
    EXPECT_EQ(app_.settings.crop_aspect, CropAspect::Ratio1x1);
    // The crop is stored in fractions of the frame. A square of full height is 720 pixels wide,
    // and 720 / 1280 = 0.5625.
    EXPECT_NEAR(app_.panels.crop.pending.w, 720.0f / 1280.0f, 1e-4f);

    // Dragging the bottom-right handle inwards; the bar hides during the drag.
    const ImRect picture = must_find(work, "vt_preview_picture");
    // A reference, so it follows the drag below; the width needed after applying is copied into
    // dragged_width.
    const CropRect& pending = app_.panels.crop.pending;
    // Just inside the picture: its bottom edge is the rectangle's.
    const ImVec2 corner(picture.Min.x + (pending.x + pending.w) * picture.GetWidth() - 2.0f,
                        picture.Min.y + (pending.y + pending.h) * picture.GetHeight() - 2.0f);
    const ImVec2 inward(corner.x - picture.GetWidth() * 0.25f, corner.y - picture.GetHeight() * 0.25f);
    // The pointer first rests on the handle, then presses there, then moves with the button held.
    // The release comes only after the checks made during the drag.
    frame(corner);
    frame(corner, true);
    frame(inward, true);
    EXPECT_EQ(app_.panels.crop.drag.handle, CropHandle::BottomRight);
    const float dragged_width = app_.panels.crop.pending.w;
    EXPECT_LT(dragged_width, 720.0f / 1280.0f);
    // Equal fractions would not be square on a 16:9 frame, so width and height are compared in
    // pixels.
    EXPECT_NEAR(app_.panels.crop.pending.w * 1280.0f, app_.panels.crop.pending.h * 720.0f, 1.0f) << "still 1:1";
    frame(inward, false);
    EXPECT_EQ(app_.panels.crop.drag.handle, CropHandle::None);
    EXPECT_TRUE(app_.panels.crop.editing) << "a press on the picture does not end editing";
    EXPECT_TRUE(player_.take().empty()) << "nor does it pause the preview";

    click_item(work, "\u2713 Apply Crop");
    EXPECT_FALSE(app_.panels.crop.editing);
    EXPECT_FLOAT_EQ(app_.settings.crop.w, dragged_width);
    const auto calls = player_.take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("set_crop ", 0), 0u);
    // Applying sends the real rectangle, once, unlike the "none" sent when editing began.
    EXPECT_NE(calls[0], "set_crop none");

    // The bar's lock unlocks, then "FREE" locks to the frame's own proportions.
    click_item(work, "\U0001F512 LOCKED##vt_crop_lock");
    EXPECT_EQ(app_.settings.crop_aspect, CropAspect::Free);
    click_item(work, "FREE##vt_crop_lock");
    // Locking again does not bring back the 1:1 chosen earlier.
    EXPECT_EQ(app_.settings.crop_aspect, CropAspect::Relative);

    // Outside editing a click on the picture pauses or plays.
    click(picture.GetCenter());
    // The list also shows that the two lock clicks sent nothing to the player.
    EXPECT_EQ(player_.take(), std::vector<std::string>{"toggle_pause"});
}

TEST_F(SettingsPanelsTest, TransformCardRotatesMirrorsAndReadsTheAngleBox) {
    load(Input::Video);
    const char* work = "vt_work_column";
    click_item(work, "\u21BB 0\u00B0##vt_rotate");
    EXPECT_EQ(app_.settings.rotation, 90.0f);
    EXPECT_EQ(app_.panels.rotation_text, "90");
    click_item(work, "\u21C4 H##vt_flip_h");
    EXPECT_TRUE(app_.settings.flip_horizontal);
    // Each call carries the whole transform: the angle, then the horizontal and the vertical
    // mirror. The outer parentheses keep the macro from splitting its arguments at the comma
    // inside the braces.
    EXPECT_EQ(player_.take(), (std::vector<std::string>{"set_rotation 90 false false", "set_rotation 90 true false"}));

    // The picture turns with the rotation: a 16:9 video shows as 9:16.
    const ImRect picture = must_find(work, "vt_preview_picture");
    EXPECT_NEAR(picture.GetWidth() / picture.GetHeight(), 720.0f / 1280.0f, 0.01f);

    click_item(work, "0\u00B0##vt_rotation_reset");
    EXPECT_EQ(app_.settings.rotation, 0.0f);
    EXPECT_EQ(app_.panels.rotation_text, "0");
    // Drops the call made by the reset, so that the last check sees only what typing caused.
    player_.take();

    // Typing after the "0" in the angle box: "05" reads as 5; "05x" does not
    // read and leaves the rotation alone.
    click_item(work, "##vt_rotation");
    ImGui::GetIO().AddInputCharactersUTF8("5");
    frame();
    EXPECT_EQ(app_.panels.rotation_text, "05");
    EXPECT_EQ(app_.settings.rotation, 5.0f);
    ImGui::GetIO().AddInputCharactersUTF8("x");
    frame();
    EXPECT_EQ(app_.panels.rotation_text, "05x");
    EXPECT_EQ(app_.settings.rotation, 5.0f);
    // One call for two edits: the unreadable "05x" sent nothing. The mirror is still on, as the
    // reset above changed the angle alone.
    EXPECT_EQ(player_.take(), std::vector<std::string>{"set_rotation 5 true false"});
}

TEST_F(SettingsPanelsTest, AudioControlsReachThePreview) {
    load(Input::Video);
    const char* scroll = "vt_settings_scroll";
    ImGuiWindow* window = test::HeadlessUi::window_named(scroll);
    ASSERT_NE(window, nullptr);
    // Bring the audio section into view.
    ImGui::SetScrollY(window, window->ScrollMax.y);
    frame();
    frame();
    click_item(scroll, "dB##vt_volume_db");
    EXPECT_EQ(app_.settings.volume_mode, VolumeMode::Decibel);
    click_item(scroll, "Mono##vt_mono");
    EXPECT_EQ(app_.settings.audio_channels, AudioChannels::Mono);
    const ImRect pitch = must_find(scroll, "##vt_pitch");
    // Two points inside the right end of the slider, which gives its highest value, 36.
    click(ImVec2(pitch.Max.x - 2.0f, pitch.GetCenter().y));
    EXPECT_EQ(app_.settings.pitch_semitones, 36);
    click_item(scroll, "Mute Audio");
    EXPECT_TRUE(app_.settings.mute_audio);
    // Only pitch and mute reach the player here; the volume unit and the mono choice change the
    // settings without a call.
    EXPECT_EQ(player_.take(), (std::vector<std::string>{"set_pitch 36", "set_mute true"}));
}

}  // namespace
}  // namespace vantrel
