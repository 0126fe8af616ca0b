// Running a job's planned FFmpeg runs with the job's cancel flag and event
// channel, and how a stage of the job ends when a run fails.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>

#include "channel.h"
#include "ffmpeg/commands/pass_commands.h"
#include "ffmpeg/pipeline/job_events.h"
#include "ffmpeg/tools/ffmpeg_dialect.h"

namespace vantrel {

// The terminal message of a job that does not finish.
using JobStop = std::variant<JobFailed, JobCancelled>;

class PassRunner {
public:
    PassRunner(std::filesystem::path ffmpeg_path, FfmpegDialect dialect, CancelFlag cancel_flag,
               const Sender<JobEvent>& events)
        : ffmpeg_path_(std::move(ffmpeg_path)),
          dialect_(dialect),
          cancel_flag_(std::move(cancel_flag)),
          events_(events) {}

    // One run through the runner, in the words of this FFmpeg's dialect; the
    // error is the runner's text.
    std::expected<void, std::string> run(const FfmpegRun& run) const;

    bool cancelled() const { return cancel_requested(cancel_flag_); }
    const CancelFlag& cancel_flag() const { return cancel_flag_; }
    void report(float fraction, std::string status) const;

    const std::filesystem::path& ffmpeg_path() const { return ffmpeg_path_; }
    const FfmpegDialect& dialect() const { return dialect_; }

    // A failed run ends the job cancelled when cancel was asked for, else failed with `error`.
    JobStop stop_after_failure(std::string error) const;

private:
    std::filesystem::path ffmpeg_path_;
    FfmpegDialect dialect_;
    CancelFlag cancel_flag_;
    const Sender<JobEvent>& events_;
};

}  // namespace vantrel
