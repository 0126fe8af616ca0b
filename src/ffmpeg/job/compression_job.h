// One compression as the pipeline sees it: every text read, every preset
// resolved and every hidden control replaced by its neutral value. The engine
// takes this and nothing of the form it was made from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ffmpeg/job/job_choices.h"
#include "ffmpeg/job/job_values.h"
#include "ffmpeg/probing/media_info.h"

namespace vantrel {

// Defaults are the neutral values, so a default job changes nothing.
struct CompressionJob {
    std::optional<double> target_mb;
    MediaInfo media;
    std::string output_base_name;
    std::vector<CutSegment> cuts;  // source timeline; segments with start >= end are ignored
    std::optional<std::uint32_t> fps;
    std::optional<std::uint32_t> manual_bitrate_kbps;
    std::optional<std::uint32_t> audio_bitrate_kbps;
    double loop_seconds = 5.0;  // still-image inputs
    double start = 0.0;         // seconds on the source timeline
    double end = 0.0;
    double speed = 1.0;
    CropRect crop;
    std::optional<FrameSize> custom_size;  // only with ResolutionPreset::Custom
    std::optional<ScaleFactors> scale;     // only with ResolutionPreset::Scale
    float volume_percent = 100.0f;
    float volume_db = 0.0f;
    VolumeMode volume_mode = VolumeMode::Percent;
    std::int32_t pitch_semitones = 0;
    float rotation = 0.0f;
    float hue = 0.0f;
    float saturation = 100.0f;
    float brightness = 0.0f;
    float contrast = 100.0f;
    float gamma = 100.0f;
    AudioChannels audio_channels = AudioChannels::Stereo;
    bool mute_audio = false;
    bool auto_mute_silence = true;
    bool flip_horizontal = false;
    bool flip_vertical = false;
    bool hardware_acceleration = true;
    ExportMode export_mode = ExportMode::Together;
    AudioCodec audio_codec = AudioCodec::Auto;
    VideoCodec video_codec = VideoCodec::Auto;
    OutputFormat output_format = OutputFormat::Mp4;
    ResolutionPreset resolution = ResolutionPreset::Unchanged;

    bool operator==(const CompressionJob&) const = default;
};

}  // namespace vantrel
