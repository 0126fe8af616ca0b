/*
 * Passes planned runs to run_ffmpeg with the job's flag and channel.
 */
#include "ffmpeg/pipeline/pass_runner.h"

#include "ffmpeg/pipeline/ffmpeg_runner.h"

namespace vantrel {

std::expected<void, std::string> PassRunner::run(const FfmpegRun& run) const {
    return run_ffmpeg(ffmpeg_path_, in_dialect(run.args, dialect_), run.length_secs, cancel_flag_, events_, run.status);
}

void PassRunner::report(float fraction, std::string status) const {
    events_.send(JobProgress{fraction, std::move(status)});
}

JobStop PassRunner::stop_after_failure(std::string error) const {
    // The flag decides, not the error text, so a run failing by itself after cancel was raised
    // counts as cancelled.
    if (cancelled()) return JobCancelled{};
    return JobFailed{std::move(error)};
}

}  // namespace vantrel
