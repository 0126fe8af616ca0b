// The video section's rules without a window: codecs per format, the codec
// falling back on a format change, which pickers show, the target's unit
// switch, presets and custom value, the locked scale, the output name's
// extension and the speed the preview plays at.
#include "app_state/video_settings.h"

#include <gtest/gtest.h>

#include "app_state/main_app.h"
#include "app_state/settings_preview.h"
#include "recording_player.h"

namespace vantrel {
namespace {

using enum VideoCodec;

TEST(VideoSettings, EachFormatOffersItsCodecs) {
    struct Case {
        OutputFormat format;
        std::vector<VideoCodec> codecs;
    };
    // The order counts as well as the content, since the lists are compared element by element.
    // Auto comes first in every list, which makes it the codec that any format can fall back on.
    const Case cases[] = {
        {OutputFormat::Mp4, {Auto, H264, Hevc, Av1}},      {OutputFormat::Mov, {Auto, H264, Hevc, Av1}},
        {OutputFormat::M4v, {Auto, H264, Hevc, Av1}},      {OutputFormat::Ts, {Auto, H264, Hevc, Av1}},
        {OutputFormat::WebM, {Auto, Vp9, Vp8, Av1}},       {OutputFormat::Mkv, {Auto, H264, Hevc, Av1, Vp9, Vp8}},
        {OutputFormat::Gif, {Auto}},                       {OutputFormat::Avi, {Auto, H264, Mpeg4}},
        {OutputFormat::ThreeGp, {Auto, H264, Mpeg4}},      {OutputFormat::Flv, {Auto, H264, Flv1}},
        {OutputFormat::Wmv, {Auto, Wmv2}},                 {OutputFormat::Ogv, {Auto, Vp8}},
    };
    // A format added to ALL_OUTPUT_FORMATS without a row here stops the test, so no format goes
    // unchecked by accident.
    ASSERT_EQ(std::size(cases), ALL_OUTPUT_FORMATS.size());
    for (const Case& c : cases) {
        const auto offered = codecs_for_format(c.format);
        EXPECT_EQ(std::vector<VideoCodec>(offered.begin(), offered.end()), c.codecs) << label(c.format);
    }
}

TEST(VideoSettings, AFormatChangeKeepsTheCodecOnlyWhenOffered) {
    CompressionSettings settings;
    settings.output_format = OutputFormat::Mkv;
    settings.video_codec = Vp9;
    // VP9 is offered for MKV but not for MP4, so the choice falls back to Auto.
    choose_output_format(settings, OutputFormat::Mp4);
    EXPECT_EQ(settings.output_format, OutputFormat::Mp4);
    EXPECT_EQ(settings.video_codec, Auto);

    // AV1 is offered by both MP4 and WebM and survives the change; GIF offers nothing but Auto, so
    // the next change drops it.
    settings.video_codec = Av1;
    choose_output_format(settings, OutputFormat::WebM);
    EXPECT_EQ(settings.video_codec, Av1);
    choose_output_format(settings, OutputFormat::Gif);
    EXPECT_EQ(settings.video_codec, Auto);
}

TEST(VideoSettings, PickersShowByTheirFlagsAndGifHasNoCodec) {
    using enum VideoPicker;
    VisibleSettings visible;
    // Inside this test VideoCodec names the picker, because the using line above hides the codec
    // type of the same name. The default flags show every picker listed here.
    EXPECT_EQ(video_pickers_shown(visible, OutputFormat::Mp4),
              (std::vector<VideoPicker>{Format, VideoCodec, Quality, FrameRate, PlaybackSpeed, ManualBitrate}));
    EXPECT_EQ(video_pickers_shown(visible, OutputFormat::Gif),
              (std::vector<VideoPicker>{Format, Quality, FrameRate, PlaybackSpeed, ManualBitrate}));

    VisibleSettings only_speed{};
    // Empty braces keep the default flags, and those are on for the pickers, so each flag is
    // cleared through its member pointer before a single one is set.
    for (const auto& flag : VISIBLE_FLAGS) only_speed.*flag.member = false;
    EXPECT_FALSE(video_section_shown(only_speed));
    only_speed.speed = true;
    EXPECT_TRUE(video_section_shown(only_speed));
    EXPECT_EQ(video_pickers_shown(only_speed, OutputFormat::Mp4), std::vector<VideoPicker>{PlaybackSpeed});

    // The codec flag alone still shows the section, but not for GIF output.
    VisibleSettings only_codec{};
    for (const auto& flag : VISIBLE_FLAGS) only_codec.*flag.member = false;
    only_codec.video_codec = true;
    // The section test looks at the flags without knowing the format, while the picker list also
    // takes the format into account. So a section can be shown with an empty list of pickers.
    EXPECT_TRUE(video_section_shown(only_codec));
    EXPECT_TRUE(video_pickers_shown(only_codec, OutputFormat::Gif).empty());
}

TEST(VideoSettings, TheUnitSwitchMovesAPresetTargetToTheUnitsMiddlePreset) {
    struct Case {
        std::uint32_t target;
        bool relative_before;
        bool click_relative;
        std::uint32_t expected;
    };
    // The middle preset is 25 in MB and 50 in percent. A plain number is replaced by the middle
    // one of the clicked unit, whatever its own place was: 70 %, the highest, becomes 25 MB and
    // not 100. The two special targets are no amounts in either unit and must pass through
    // unchanged, or a click on the unit would undo the user's choice.
    const Case cases[] = {
        {25, false, true, 50},                           // 25 MB -> 50 %
        {50, true, true, 50},                            // "%" again keeps 50
        {70, true, false, 25},                           // back to MB
        {100, false, false, 25},                         // "MB" on MB resets a preset too
        {NO_SIZE_TARGET, false, true, NO_SIZE_TARGET},   // "Just Convert" stays
        {CUSTOM_SIZE_TARGET, true, false, CUSTOM_SIZE_TARGET},
    };
    for (const Case& c : cases) {
        CompressionSettings settings;
        settings.target_size = c.target;
        settings.target_relative = c.relative_before;
        choose_target_unit(settings, c.click_relative);
        EXPECT_EQ(settings.target_relative, c.click_relative);
        EXPECT_EQ(settings.target_size, c.expected) << c.target;
    }
}

TEST(VideoSettings, PresetsAndTheCustomValue) {
    EXPECT_EQ(target_presets(false), (std::array<std::uint32_t, 4>{NO_SIZE_TARGET, 9, 25, 100}));
    EXPECT_EQ(target_presets(true), (std::array<std::uint32_t, 4>{NO_SIZE_TARGET, 25, 50, 70}));
    EXPECT_EQ(target_preset_label(NO_SIZE_TARGET, false), "Just Convert");
    EXPECT_EQ(target_preset_label(25, false), "25MB");
    EXPECT_EQ(target_preset_label(50, true), "50%");

    CompressionSettings settings;
    // New settings start at the 25 preset with an empty box, so touching the box alone must not
    // select the custom target.
    custom_target_touched(settings);
    EXPECT_EQ(settings.target_size, 25u) << "an empty box leaves the preset";
    // Any text in the box switches to the custom marker; the 7 itself stays in the text and is not
    // stored in target_size.
    settings.custom_target_text = "7";
    custom_target_touched(settings);
    EXPECT_EQ(settings.target_size, CUSTOM_SIZE_TARGET);
    // Cleared while it has the keyboard: still the custom target, which then means none.
    settings.custom_target_text.clear();
    // The target is already custom here, so the empty box does not bring the preset back. That is
    // the difference from the first call, which also saw an empty box.
    custom_target_touched(settings);
    EXPECT_EQ(settings.target_size, CUSTOM_SIZE_TARGET);
}

TEST(VideoSettings, TheLockedScaleCopiesTheFirstFactor) {
    CompressionSettings settings;
    settings.scale_x_text = "0.75";
    // The lock is on by default, so the text is copied as typed.
    scale_x_text_edited(settings);
    EXPECT_EQ(settings.scale_y_text, "0.75");
    settings.scale_locked = false;
    settings.scale_x_text = "0.3";
    scale_x_text_edited(settings);
    EXPECT_EQ(settings.scale_y_text, "0.75") << "unlocked, the second factor keeps its text";
}

TEST(VideoSettings, OutputNameExtension) {
    // For a video export the extension follows the format, and it can differ from the enumerator's
    // name, as with "3gp". An audio-only export ignores the format, so MKV still gives "mp3".
    EXPECT_EQ(output_extension(ExportMode::Together, OutputFormat::WebM), "webm");
    EXPECT_EQ(output_extension(ExportMode::Separated, OutputFormat::ThreeGp), "3gp");
    EXPECT_EQ(output_extension(ExportMode::AudioOnly, OutputFormat::Mkv), "mp3");
}

TEST(VideoSettings, ThePreviewPlaysAtTheEffectiveSpeed) {
    test::RecordingPlayer player;
    MainApp app;
    // The player is declared before the app, so it outlives the pointer stored here.
    app.preview.player = &player;
    app.settings.speed = SpeedPreset::X2;
    show_speed_in_preview(app);
    app.settings.speed = SpeedPreset::Custom;
    // A decimal comma is read as a point, which gives 0.5.
    app.settings.custom_speed_text = "0,5";
    show_speed_in_preview(app);
    // 50 is above the highest speed and is held at 10.
    app.settings.custom_speed_text = "50";
    show_speed_in_preview(app);
    // The custom 50 is still in the settings, but a hidden speed setting does not count, so the
    // preview returns to 1.
    app.interface_settings.visible.speed = false;
    show_speed_in_preview(app);
    EXPECT_EQ(player.take(),
              (std::vector<std::string>{"set_speed 2", "set_speed 0.5", "set_speed 10", "set_speed 1"}));
}

}  // namespace
}  // namespace vantrel
