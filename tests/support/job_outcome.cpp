/*
 * Runs a compression job to its end on the calling thread and keeps its events for a test to
 * query. The sending end of a channel goes to compress, and the receiving end is emptied into the
 * outcome afterwards. The queries work on that list anew each time: some filter or count its
 * events, the others look only at the last one.
 */
#include "support/job_outcome.h"

#include "channel.h"
#include "ffmpeg/pipeline/compress.h"
#include "ffmpeg/probing/probe.h"
#include "support/media_generator.h"

namespace vantrel::test {

std::vector<JobProgress> JobOutcome::progress() const {
    std::vector<JobProgress> result;
    for (const auto& event : events)
        if (const auto* message = std::get_if<JobProgress>(&event)) result.push_back(*message);
    return result;
}

std::vector<std::string> JobOutcome::statuses() const {
    std::vector<std::string> result;
    // Only neighbours are compared, so the statuses A, A, B, A come out as A, B, A and a return to
    // an earlier status stays visible.
    for (const auto& message : progress())
        if (result.empty() || result.back() != message.status) result.push_back(message.status);
    return result;
}

int JobOutcome::terminal_count() const {
    int count = 0;
    // Whatever is not progress counts as an ending, so a job that ended exactly once gives 1.
    for (const auto& event : events) count += std::holds_alternative<JobProgress>(event) ? 0 : 1;
    return count;
}

const JobResult* JobOutcome::done() const {
    if (events.empty()) return nullptr;
    const auto* done = std::get_if<JobDone>(&events.back());
    // The pointer leads into events, so it holds only while this outcome exists and its list is
    // unchanged.
    return done ? &done->result : nullptr;
}

const JobFailed* JobOutcome::failed() const {
    return events.empty() ? nullptr : std::get_if<JobFailed>(&events.back());
}

bool JobOutcome::cancelled() const { return !events.empty() && std::holds_alternative<JobCancelled>(events.back()); }

CompressionJob job_for_file(const std::filesystem::path& input) {
    CompressionJob job;
    job.media = probe_media(input, system_ffprobe(), false).info;
    job.end = job.media.duration_secs;
    job.output_base_name = "clip";
    return job;
}

JobOutcome run_compress_with(const std::filesystem::path& ffmpeg, const CompressionJob& job,
                             const std::filesystem::path& output_folder, const HardwareEncoders& flags,
                             const CancelFlag& cancel_flag) {
    auto [sender, receiver] = make_channel<JobEvent>();
    // Blocks until the job is over, so a test that cancels midway must set the flag from another
    // thread. The events wait in the channel meanwhile, and the loop below stops at the first
    // empty receive.
    compress(job, ffmpeg, flags, cancel_flag, sender, output_folder);
    JobOutcome outcome;
    while (auto event = receiver.try_receive()) outcome.events.push_back(std::move(*event));
    return outcome;
}

JobOutcome run_compress(const CompressionJob& job, const std::filesystem::path& output_folder,
                        const HardwareEncoders& flags, const CancelFlag& cancel_flag) {
    return run_compress_with(system_ffmpeg(), job, output_folder, flags, cancel_flag);
}

}  // namespace vantrel::test
