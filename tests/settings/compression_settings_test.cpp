/*
 * Fixes the values a default-constructed settings form holds, along with the constants and labels
 * behind the size target and audio bitrate choices. Numbers the user types are kept as text in the
 * form, so those defaults are compared as strings. The job tests start from this same default
 * form, so a changed default can alter their expected jobs too.
 */
#include "settings/compression_settings.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(CompressionSettings, DefaultsAreTheStartingChoices) {
    const CompressionSettings s;
    EXPECT_EQ(s.output_format, OutputFormat::Mp4);
    EXPECT_EQ(s.video_codec, VideoCodec::Auto);
    EXPECT_EQ(s.resolution, ResolutionPreset::Unchanged);
    EXPECT_EQ(s.custom_width_text, "1280");
    EXPECT_EQ(s.custom_height_text, "720");
    EXPECT_EQ(s.scale_x_text, "0.5");
    EXPECT_EQ(s.scale_y_text, "0.5");
    EXPECT_TRUE(s.scale_locked);
    EXPECT_EQ(s.fps, FpsPreset::Unchanged);
    EXPECT_EQ(s.custom_fps_text, "60");
    EXPECT_EQ(s.speed, SpeedPreset::X1);
    // Ties the default to its position as well as its name: 0.25x, 0.5x and 0.75x come first, so
    // normal speed is number 3.
    EXPECT_EQ(static_cast<int>(s.speed), 3);
    EXPECT_EQ(s.custom_speed_text, "1.0");
    // Read together with the flag below: 25 is in both preset lists, and with `target_relative`
    // false it means 25 MB, not 25 percent.
    EXPECT_EQ(s.target_size, 25u);
    EXPECT_FALSE(s.target_relative);
    EXPECT_EQ(s.custom_target_text, "");
    EXPECT_EQ(s.manual_bitrate_text, "");
    EXPECT_EQ(s.hue, 0.0f);
    EXPECT_EQ(s.saturation, 100.0f);
    EXPECT_EQ(s.brightness, 0.0f);
    EXPECT_EQ(s.contrast, 100.0f);
    EXPECT_EQ(s.gamma, 100.0f);
    EXPECT_EQ(s.rotation, 0.0f);
    EXPECT_FALSE(s.flip_horizontal);
    EXPECT_FALSE(s.flip_vertical);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into separate macro arguments.
    EXPECT_EQ(s.crop, (CropRect{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(s.crop_aspect, CropAspect::Relative);
    EXPECT_EQ(s.trim_in, 0.0);
    EXPECT_EQ(s.trim_out, 0.0);
    EXPECT_TRUE(s.cuts.empty());
    // Ids start at 1, so the first cut added to a fresh form gets id 1.
    EXPECT_EQ(s.next_cut_id, 1u);
    EXPECT_FALSE(s.mute_audio);
    EXPECT_TRUE(s.auto_mute_silence);
    EXPECT_EQ(s.audio_codec, AudioCodec::Auto);
    EXPECT_EQ(s.audio_bitrate_kbps, std::nullopt);
    EXPECT_EQ(s.audio_channels, AudioChannels::Stereo);
    EXPECT_EQ(s.volume_mode, VolumeMode::Percent);
    EXPECT_EQ(s.volume_percent, 100.0f);
    EXPECT_EQ(s.volume_db, 0.0f);
    EXPECT_EQ(s.pitch_semitones, 0);
    EXPECT_TRUE(s.hardware_acceleration);
    EXPECT_EQ(s.image_loop_text, "5");
    EXPECT_EQ(s.image_loop_unit, LoopUnit::Seconds);
    EXPECT_EQ(s.output_name_text, "");
}

TEST(CompressionSettings, TargetAndAudioBitrateChoices) {
    // Both special values share the field with real sizes, so they must stay out of the preset
    // lists: one is the largest 32-bit unsigned number, the other is zero.
    EXPECT_EQ(NO_SIZE_TARGET, 4294967295u);
    EXPECT_EQ(CUSTOM_SIZE_TARGET, 0u);
    EXPECT_EQ(TARGET_PRESETS_MB, (std::array<std::uint32_t, 3>{9, 25, 100}));
    EXPECT_EQ(TARGET_PRESETS_PERCENT, (std::array<std::uint32_t, 3>{25, 50, 70}));
    EXPECT_EQ(AUDIO_BITRATE_CHOICES_KBPS,
              (std::array<std::uint32_t, 11>{1, 2, 4, 8, 16, 32, 64, 128, 192, 256, 320}));
    // No bitrate is a choice of its own, shown as "Original"; a set value is the number followed
    // by "k".
    EXPECT_EQ(audio_bitrate_label(std::nullopt), "Original");
    EXPECT_EQ(audio_bitrate_label(1), "1k");
    EXPECT_EQ(audio_bitrate_label(320), "320k");
}

}  // namespace
}  // namespace vantrel
