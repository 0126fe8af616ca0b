// Whether an input's audio track is silent, so that an automatic mute can
// drop it instead of spending bits on it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantrel {

// The peak level in dB from FFmpeg's volumedetect report: the number after
// "max_volume:" on the first line where one follows.
std::optional<double> max_volume_db(std::string_view volumedetect_stderr);

// Measures the first 45 seconds of the input's audio; silent when the peak is
// below -60 dB. A failing FFmpeg or a missing report counts as not silent.
bool audio_is_silent(const std::filesystem::path& ffmpeg_path, const std::filesystem::path& input);

}  // namespace vantrel
