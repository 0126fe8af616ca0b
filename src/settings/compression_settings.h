// Every choice that shapes a compression, as the panels, the timeline and the
// crop overlay edit it. Text boxes keep their raw text; nothing is persisted.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ffmpeg/job/job_values.h"
#include "settings/compression_enums.h"

namespace vantrel {

// A manual video bitrate below this is refused.
inline constexpr std::uint32_t MIN_MANUAL_BITRATE_KBPS = 10;

// `target_size` values besides the presets.
inline constexpr std::uint32_t NO_SIZE_TARGET = 4294967295u;  // quality mode
inline constexpr std::uint32_t CUSTOM_SIZE_TARGET = 0u;       // read from custom_target_text

// Target presets of the panel, besides "no target" and the custom entry.
inline constexpr std::array<std::uint32_t, 3> TARGET_PRESETS_MB = {9, 25, 100};
inline constexpr std::array<std::uint32_t, 3> TARGET_PRESETS_PERCENT = {25, 50, 70};

// Audio bitrate choices besides "Original" (none).
inline constexpr std::array<std::uint32_t, 11> AUDIO_BITRATE_CHOICES_KBPS = {1, 2, 4, 8, 16, 32, 64, 128, 192, 256, 320};

// "Original" for none, else "{}k".
std::string audio_bitrate_label(std::optional<std::uint32_t> kbps);

struct CompressionSettings {
    OutputFormat output_format = OutputFormat::Mp4;
    VideoCodec video_codec = VideoCodec::Auto;
    ResolutionPreset resolution = ResolutionPreset::Unchanged;
    std::string custom_width_text = "1280";
    std::string custom_height_text = "720";
    std::string scale_x_text = "0.5";
    std::string scale_y_text = "0.5";
    bool scale_locked = true;  // one factor for both axes
    FpsPreset fps = FpsPreset::Unchanged;
    std::string custom_fps_text = "60";
    SpeedPreset speed = SpeedPreset::X1;
    std::string custom_speed_text = "1.0";
    std::uint32_t target_size = 25;  // NO_SIZE_TARGET, CUSTOM_SIZE_TARGET or the preset value
    bool target_relative = false;    // percent of the input's size instead of megabytes
    std::string custom_target_text;
    std::string manual_bitrate_text;  // kbps
    float hue = 0.0f;                 // degrees
    float saturation = 100.0f;        // percent
    float brightness = 0.0f;
    float contrast = 100.0f;  // percent
    float gamma = 100.0f;     // percent
    float rotation = 0.0f;    // degrees, any angle
    bool flip_horizontal = false;
    bool flip_vertical = false;
    CropRect crop;  // committed crop
    CropAspect crop_aspect = CropAspect::Relative;
    double trim_in = 0.0;
    double trim_out = 0.0;  // 0, or anything not above trim_in + 0.1, means up to the end
    std::vector<CutSegment> cuts;
    std::uint64_t next_cut_id = 1;
    bool mute_audio = false;
    bool auto_mute_silence = true;  // drop a track whose peak is below -60 dB
    AudioCodec audio_codec = AudioCodec::Auto;
    std::optional<std::uint32_t> audio_bitrate_kbps;  // none = "Original"
    AudioChannels audio_channels = AudioChannels::Stereo;
    VolumeMode volume_mode = VolumeMode::Percent;
    float volume_percent = 100.0f;
    float volume_db = 0.0f;
    std::int32_t pitch_semitones = 0;
    bool hardware_acceleration = true;
    std::string image_loop_text = "5";
    LoopUnit image_loop_unit = LoopUnit::Seconds;
    std::string output_name_text;  // custom output base name; empty = derived

    bool operator==(const CompressionSettings&) const = default;
};

}  // namespace vantrel
