// The audio section's rules: when it shows, which pickers it holds, the
// volume warnings, and the mute and pitch changes the preview follows.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "ffmpeg/probing/media_info.h"
#include "settings/compression_settings.h"
#include "settings/ui_settings.h"

namespace vantrel {

struct MainApp;

// Shown while any audio flag is on, for anything but a still image, and not
// for GIF output. A video without an audio stream still shows it.
bool audio_section_shown(const VisibleSettings& visible, const std::optional<MediaInfo>& media, OutputFormat format);

enum class AudioPicker { Codec, Bitrate, Channels };

// The pickers shown, in order, each by its flag.
std::vector<AudioPicker> audio_pickers_shown(const VisibleSettings& visible);

// The warning under the volume slider of the current mode: above 200 % or
// above +20 dB.
std::optional<std::string_view> volume_warning(const CompressionSettings& settings);

// The volume slider's ends in each mode.
struct VolumeRange {
    float lowest = 0.0f;
    float highest = 0.0f;
};
inline constexpr VolumeRange VOLUME_PERCENT_RANGE{0.0f, 2000.0f};
inline constexpr VolumeRange VOLUME_DB_RANGE{-100.0f, 200.0f};

// The volume of the current mode, dragged or typed: kept within that mode's
// range; a value that is not a finite number changes nothing.
void set_volume(MainApp& app, float volume);

// "Mute Audio" changed: the output's choice, and the preview falls silent or
// sounds again.
void set_mute_audio(MainApp& app, bool mute);

}  // namespace vantrel
