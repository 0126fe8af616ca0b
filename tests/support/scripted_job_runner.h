// A stand-in for the compression pipeline as a job thread's body, for tests
// of job control that need a job to end in a chosen way. It keeps the
// pipeline's message contract: progress first, then exactly one ending. A job
// told to wait for cancellation runs until its cancel flag is raised and then
// reports JobCancelled, as the pipeline does once the watchdog has stopped
// FFmpeg.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ffmpeg/encoders/hardware_encoders.h"
#include "ffmpeg/job/compression_job.h"
#include "job_control/start_compression.h"

namespace vantrel::test {

enum class ScriptedOutcome { Done, Fail, WaitForCancel };

struct ScriptedEnding {
    ScriptedOutcome outcome = ScriptedOutcome::Done;
    std::string error;  // the JobFailed text for Fail
};

// What a job thread was given, recorded just before it sends its ending.
struct RanJob {
    CompressionJob job;
    std::filesystem::path ffmpeg_path;
    HardwareEncoders hw_encoders;
};

class ScriptedJobs {
public:
    // Finished jobs report "{output_base_name}.{ext}" in `output_folder`.
    explicit ScriptedJobs(std::filesystem::path output_folder);

    // How jobs whose input file is named `file_name` end; unscripted ones finish.
    void script(const std::string& file_name, ScriptedEnding ending);

    // The body to hand to start_compression; it shares this script.
    JobRunner runner() const;

    // Every job that reached its ending, in that order.
    std::vector<RanJob> ran() const;

    // The result a finished job reports.
    static JobResult result_for(const CompressionJob& job, const std::filesystem::path& output_folder);

private:
    struct Book;
    std::shared_ptr<Book> book_;
};

}  // namespace vantrel::test
