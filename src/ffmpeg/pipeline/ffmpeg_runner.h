// One run of FFmpeg for a job: progress goes to the job's channel, a raised
// cancel flag stops the run, and a failure comes back with the end of
// FFmpeg's standard error.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "channel.h"
#include "ffmpeg/pipeline/job_events.h"

namespace vantrel {

// Runs `ffmpeg_path` with "-progress pipe:1 -nostats" followed by `args`,
// hidden, with standard input not connected, and blocks until it ends.
// Each "out_time_us" progress line becomes a JobProgress carrying
// `status_text` and the fraction of `duration_secs` reached (at most 0.99);
// a closed channel only drops the messages. When `cancel_flag` is raised the
// process is killed within about 50 ms, even while FFmpeg writes nothing,
// and the result is "Cancelled". Other failures: "Failed to start FFmpeg:
// {}", "No FFmpeg stdout", "FFmpeg wait error: {}" and "FFmpeg exited with
// code {}\n{}" with the last 12 lines of standard error. FFmpeg has always
// ended and been reaped when this returns.
std::expected<void, std::string> run_ffmpeg(const std::filesystem::path& ffmpeg_path,
                                            const std::vector<std::string>& args, double duration_secs,
                                            const CancelFlag& cancel_flag, const Sender<JobEvent>& events,
                                            const std::string& status_text);

}  // namespace vantrel
