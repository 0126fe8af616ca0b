// Turning the settings' texts and presets into the values a job uses, with the
// fallbacks and limits that apply when a text does not read. A control hidden
// by the visibility flags gives its neutral value.
#pragma once

#include <cstdint>
#include <optional>

#include "ffmpeg/probing/media_info.h"
#include "settings/compression_settings.h"
#include "settings/ui_settings.h"

namespace vantrel {

// Size target in megabytes (1 MB = 1048576 bytes), or none for quality mode.
// `media` is null when no input is loaded (its size is then taken as 50 MiB).
std::optional<double> resolve_target_mb(const CompressionSettings& settings, const MediaInfo* media);

// Output frame rate, or none to keep the source rate.
std::optional<std::uint32_t> resolve_fps(const CompressionSettings& settings, const VisibleSettings& visible);

// Playback speed factor within 0.1..10; 1.0 when hidden.
double resolve_speed(const CompressionSettings& settings, const VisibleSettings& visible);

// Length of the video made from a still image: at least 1 unit, at most 24 hours.
double resolve_loop_seconds(const CompressionSettings& settings);

// Manual video bitrate: only when shown, readable and at least 10 kbps.
std::optional<std::uint32_t> resolve_manual_bitrate(const CompressionSettings& settings, const VisibleSettings& visible);

// The typed custom size; an unreadable width gives 1280, an unreadable height 720.
FrameSize resolve_custom_size(const CompressionSettings& settings);

// The typed scale factors; unreadable factors give 0.5, and y equals x while locked.
ScaleFactors resolve_scale(const CompressionSettings& settings);

}  // namespace vantrel
