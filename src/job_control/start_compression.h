// Starting a compression from the application state, and asking it to stop:
// the job is built from copies of what the window holds now and runs on a
// detached thread of its own, answering through a new channel.
//
// Before calling, the window applies a crop that is still being edited (as
// "✓ Apply Crop" does) and pauses the preview player; neither belongs here.
// Callers also decide whether a start is allowed: this neither looks at
// `compressing` nor at the validation results.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "channel.h"
#include "ffmpeg/encoders/hardware_encoders.h"
#include "ffmpeg/job/compression_job.h"
#include "ffmpeg/pipeline/job_events.h"
#include "ffmpeg/probing/media_info.h"
#include "job_control/job_state.h"
#include "settings/compression_settings.h"
#include "settings/ui_settings.h"

namespace vantrel {

// The body of a job thread: runs the job to its end, sending its messages on
// `events` and ending with exactly one of JobDone, JobFailed or JobCancelled
// (none only when nobody listens any more). Everything it gets is the
// thread's own copy.
using JobRunner = std::function<void(const CompressionJob& job, const std::filesystem::path& ffmpeg_path,
                                     const HardwareEncoders& hw_encoders, const CancelFlag& cancel_flag,
                                     const Sender<JobEvent>& events)>;

// The body of a real job, for the window and the command line alike: the
// compression pipeline writing into `output_folder`. Without a folder it
// writes into output_dir(), looked up on the job thread so that the caller
// never waits on the file system.
JobRunner compression_runner(std::optional<std::filesystem::path> output_folder = std::nullopt);

// What a job is made from, read from the application state at the moment of
// the start.
struct JobInputs {
    const std::optional<std::filesystem::path>& ffmpeg_path;
    const std::optional<MediaInfo>& media;
    const CompressionSettings& settings;
    const VisibleSettings& visible;
    ExportMode export_mode;
    std::optional<double> preview_duration;  // what the player reports for the input, when it knows
    const HardwareEncoders& hw_encoders;     // as detected so far; the job keeps this copy
};

// The message when there is no FFmpeg to run, naming this platform's file.
std::string ffmpeg_missing_message();

// Without FFmpeg: the banner says so and nothing else changes. Without an
// input: nothing happens. Otherwise builds the job, switches `state` to a
// running job ("Starting FFmpeg...", progress 0, no result, no error, a new
// cancel flag and channel) and runs `runner` on a new detached thread.
// Returns whether a job started.
bool start_compression(JobState& state, const JobInputs& inputs, const JobRunner& runner);

// Raises the running job's cancel flag ("Cancel Compression" and the window's
// shutdown hook); does nothing when no job runs. The job answers with
// JobCancelled, received like any other ending.
void request_cancel(const JobState& state);

// How long the closing window waits for a cancelled job's clean-up.
inline constexpr std::chrono::milliseconds EXIT_CLEAN_UP_WAIT{1000};

// The program is closing: raises the running job's cancel flag, kills every
// running FFmpeg and ffprobe child at once (probes and the hardware detection
// included) and refuses to start more, then waits at most `wait` for the job
// to end, so that its unfinished outputs and temporary files are gone before
// the program is. The job's last messages are dropped.
void stop_work_for_exit(JobState& state, std::chrono::milliseconds wait);

}  // namespace vantrel
