// The audio section's rules without a window: when it shows, its pickers,
// the volume warnings, and mute and pitch reaching the preview.
#include "app_state/audio_settings.h"

#include <gtest/gtest.h>

#include <limits>

#include "app_state/main_app.h"
#include "app_state/settings_preview.h"
#include "recording_player.h"

namespace vantrel {
namespace {

// Sets the two fields the section's rule is tested on; the others keep their defaults.
MediaInfo media(bool is_image, bool has_audio) {
    MediaInfo info;
    info.is_image = is_image;
    info.has_audio = has_audio;
    return info;
}

TEST(AudioSettings, TheSectionShowsForAnythingButStillImagesAndGif) {
    const VisibleSettings all;
    EXPECT_TRUE(audio_section_shown(all, media(false, true), OutputFormat::Mp4));
    EXPECT_TRUE(audio_section_shown(all, media(false, false), OutputFormat::Mp4)) << "a video without audio";
    EXPECT_FALSE(audio_section_shown(all, media(true, false), OutputFormat::Mp4));
    EXPECT_FALSE(audio_section_shown(all, media(false, true), OutputFormat::Gif));
    // With no file loaded the section still shows, as long as the output format can carry sound.
    EXPECT_TRUE(audio_section_shown(all, std::nullopt, OutputFormat::WebM));

    VisibleSettings none;
    // Each table entry holds a pointer to a member, so this loop turns off the flags listed there
    // without naming them.
    for (const auto& flag : VISIBLE_FLAGS) none.*flag.member = false;
    EXPECT_FALSE(audio_section_shown(none, media(false, true), OutputFormat::Mp4));
    // Turning on one flag at a time shows that any single one of these six is enough to bring the
    // section back.
    for (bool VisibleSettings::*flag : {&VisibleSettings::mute_audio, &VisibleSettings::audio_codec,
                                        &VisibleSettings::audio_bitrate, &VisibleSettings::audio_channels,
                                        &VisibleSettings::audio_volume, &VisibleSettings::audio_pitch}) {
        VisibleSettings one = none;
        one.*flag = true;
        EXPECT_TRUE(audio_section_shown(one, media(false, true), OutputFormat::Mp4));
    }
}

TEST(AudioSettings, PickersShowByTheirFlags) {
    using enum AudioPicker;
    VisibleSettings visible;
    // The order is part of the result: a hidden picker drops out and the rest keep their places.
    EXPECT_EQ(audio_pickers_shown(visible), (std::vector<AudioPicker>{Codec, Bitrate, Channels}));
    visible.audio_bitrate = false;
    EXPECT_EQ(audio_pickers_shown(visible), (std::vector<AudioPicker>{Codec, Channels}));
}

TEST(AudioSettings, VolumeWarningsAboveTheirLimitsInTheirOwnMode) {
    CompressionSettings settings;
    // The limit itself is still allowed: 200 gives no warning and 201 does. The decibel limit
    // works the same way at 20.
    settings.volume_percent = 200.0f;
    EXPECT_EQ(volume_warning(settings), std::nullopt);
    settings.volume_percent = 201.0f;
    EXPECT_EQ(volume_warning(settings), "\u26A0 Over 200% may distort / hard-clip!");
    // The decibel mode looks at its own value only.
    settings.volume_mode = VolumeMode::Decibel;
    settings.volume_db = 20.0f;
    EXPECT_EQ(volume_warning(settings), std::nullopt);
    settings.volume_db = 20.5f;
    EXPECT_EQ(volume_warning(settings), "\u26A0 Over +20 dB applies hard clipping!");
    EXPECT_FLOAT_EQ(settings.volume_percent, 201.0f) << "switching modes converts nothing";
}

// Finite values are clamped to 0..2000 percent or -100..200 dB. NaN and the infinities are not
// clamped to an end; they become the mode's neutral value, 100 percent or 0 dB, so typing infinity
// gives 100 and not 2000.
TEST(AudioSettings, ATypedVolumeIsKeptWithinItsModesRangeAndMustBeANumber) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        VolumeMode mode;
        float typed;
        float stored;
    };
    for (const Case& c : {Case{VolumeMode::Percent, 9000.0f, 2000.0f}, Case{VolumeMode::Percent, -5.0f, 0.0f},
                          Case{VolumeMode::Percent, 300.0f, 300.0f}, Case{VolumeMode::Percent, nan, 100.0f},
                          Case{VolumeMode::Percent, inf, 100.0f}, Case{VolumeMode::Decibel, -500.0f, -100.0f},
                          Case{VolumeMode::Decibel, 250.0f, 200.0f}, Case{VolumeMode::Decibel, -6.5f, -6.5f},
                          Case{VolumeMode::Decibel, nan, 0.0f}, Case{VolumeMode::Decibel, -inf, 0.0f}}) {
        // A new app for each case leaves the other mode's value at its default, which the last
        // check relies on.
        MainApp app;
        app.settings.volume_mode = c.mode;
        set_volume(app, c.typed);
        const bool percent = c.mode == VolumeMode::Percent;
        EXPECT_EQ(percent ? app.settings.volume_percent : app.settings.volume_db, c.stored) << c.typed;
        EXPECT_EQ(percent ? app.settings.volume_db : app.settings.volume_percent, percent ? 0.0f : 100.0f)
            << "the other mode's value stays";
    }
}

TEST(AudioSettings, MuteAndPitchReachThePreview) {
    // The preview holds only a pointer to the player, so the player is declared before the app and
    // outlives it.
    test::RecordingPlayer player;
    MainApp app;
    app.preview.player = &player;
    set_mute_audio(app, true);
    EXPECT_TRUE(app.settings.mute_audio);
    set_mute_audio(app, false);
    app.settings.pitch_semitones = 12;
    // Writing the setting alone sends nothing; this call passes it on, whereas set_mute_audio
    // stores and sends in one step.
    show_pitch_in_preview(app);
    app.settings.pitch_semitones = 0;
    // Zero has to be sent too, or the preview would stay at the 12 semitones it was given before.
    show_pitch_in_preview(app);
    EXPECT_EQ(player.take(),
              (std::vector<std::string>{"set_mute true", "set_mute false", "set_pitch 12", "set_pitch 0"}));
}

}  // namespace
}  // namespace vantrel
