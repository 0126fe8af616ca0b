// The messages a compression job sends to whoever started it, and the flag
// that asks it to stop. The job thread, the pipeline and every FFmpeg run
// share them.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace vantrel {

// What a finished job produced.
struct JobResult {
    std::filesystem::path output_path;
    std::optional<std::filesystem::path> companion_audio_path;  // the separate MP3, when exported
    std::uint64_t input_size_bytes = 0;
    std::uint64_t output_size_bytes = 0;  // 0 when the file could not be read
    float encoding_seconds = 0.0f;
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

// Set once to ask a job to stop, never set back; shared between the thread
// that cancels and every thread of the job. Each job gets a fresh one.
using CancelFlag = std::shared_ptr<std::atomic<bool>>;

inline CancelFlag make_cancel_flag() { return std::make_shared<std::atomic<bool>>(false); }

// A missing flag never asks to stop.
inline bool cancel_requested(const CancelFlag& flag) { return flag && flag->load(); }

}  // namespace vantrel
