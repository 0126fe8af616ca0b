// The messages a compression job sends to whoever started it, and the flag
// that asks it to stop. The job thread, the pipeline and every FFmpeg run
// share them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cancel_flag.h"

namespace vantrel {

// Said of a finished job whose separate MP3 was not written, before the reason.
inline constexpr std::string_view COMPANION_AUDIO_MISSING = "The audio file was not written";

// What a finished job produced.
struct JobResult {
    std::filesystem::path output_path;
    std::optional<std::filesystem::path> companion_audio_path;  // the separate MP3, when exported
    std::uint64_t input_size_bytes = 0;
    std::uint64_t output_size_bytes = 0;  // 0 when the file could not be read
    float encoding_seconds = 0.0f;
    // Why the separate MP3 the export mode asks for was not written; the video stands.
    std::optional<std::string> companion_audio_error = std::nullopt;
};

// fraction runs from 0 to 1; each pass starts again from 0 with its own status.
struct JobProgress {
    float fraction = 0.0f;
    std::string status;
};

struct JobDone {
    JobResult result;
};

struct JobFailed {
    std::string error;
};

struct JobCancelled {};

using JobEvent = std::variant<JobProgress, JobDone, JobFailed, JobCancelled>;

}  // namespace vantrel
