/*
 * Passes a job on to compress, adding the output folder.
 */
#include "job_control/pipeline_job_runner.h"

#include "app_folders.h"
#include "ffmpeg/pipeline/compress.h"

namespace vantrel {

// Has no return value: the outcome is left to the messages sent through `events`.
void run_compression_pipeline(const CompressionJob& job, const std::filesystem::path& ffmpeg_path,
                              const HardwareEncoders& hw_encoders, const CancelFlag& cancel_flag,
                              const Sender<JobEvent>& events) {
    compress(job, ffmpeg_path, hw_encoders, cancel_flag, events, output_dir());
}

}  // namespace vantrel
