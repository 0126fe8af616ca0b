// The job thread's body for real compressions: the compression pipeline,
// writing into the program's output folder.
#pragma once

#include <filesystem>

#include "channel.h"
#include "ffmpeg/encoders/hardware_encoders.h"
#include "ffmpeg/pipeline/job_events.h"
#include "ffmpeg/settings/compression_job.h"

namespace vantrel {

// compress() into output_dir(), which is looked up on the job thread.
void run_compression_pipeline(const CompressionJob& job, const std::filesystem::path& ffmpeg_path,
                              const HardwareEncoders& hw_encoders, const CancelFlag& cancel_flag,
                              const Sender<JobEvent>& events);

}  // namespace vantrel
