// Whether an input's audio track is silent, so that an automatic mute can
// drop it instead of spending bits on it.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

#include "cancel_flag.h"

namespace vantrel {

// The peak level in dB from FFmpeg's volumedetect report: the number after
// "max_volume:" on the first line where one follows.
std::optional<double> max_volume_db(std::string_view volumedetect_stderr);

// How long the measurement may take; it decodes the kept range's audio.
inline constexpr std::chrono::minutes SILENCE_CHECK_TIME_LIMIT{10};

// Measures the input's audio from `start` to `end` (seconds on the input's
// timeline; to the end of the input when `end` is not after `start`): the
// range the job keeps, so that a quiet intro that is trimmed away does not
// decide. Silent when the peak is below -60 dB. A failing FFmpeg, a missing
// report, the time limit and cancel count as not silent.
bool audio_is_silent(const std::filesystem::path& ffmpeg_path, const std::filesystem::path& input, double start,
                     double end, const CancelFlag& cancel_flag);

}  // namespace vantrel
