// Running a whole compression job in a test and looking at what it sent.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ffmpeg/encoders/hardware_encoders.h"
#include "ffmpeg/job/compression_job.h"
#include "ffmpeg/pipeline/job_events.h"

namespace vantrel::test {

// Every message of a job, in order.
struct JobOutcome {
    std::vector<JobEvent> events;

    std::vector<JobProgress> progress() const;
    // The distinct status texts in the order they first appear after one another.
    std::vector<std::string> statuses() const;
    // How many of JobDone, JobFailed and JobCancelled were sent.
    int terminal_count() const;
    // The last message, when it is of that kind; null otherwise.
    const JobResult* done() const;
    const JobFailed* failed() const;
    bool cancelled() const;
};

// A job for `input` as the window would make it after probing with the
// system's ffprobe: the whole file, base name "clip", defaults otherwise.
CompressionJob job_for_file(const std::filesystem::path& input);

// compress with the system's FFmpeg on this thread.
JobOutcome run_compress(const CompressionJob& job, const std::filesystem::path& output_folder,
                        const HardwareEncoders& flags = {}, const CancelFlag& cancel_flag = make_cancel_flag());

// compress with the FFmpeg at `ffmpeg` on this thread.
JobOutcome run_compress_with(const std::filesystem::path& ffmpeg, const CompressionJob& job,
                             const std::filesystem::path& output_folder, const HardwareEncoders& flags = {},
                             const CancelFlag& cancel_flag = make_cancel_flag());

}  // namespace vantrel::test
