// The compression of one job, start to end, on the calling thread (the job
// thread): repairs a damaged TS input, drops a silent audio track, encodes
// the output with as many FFmpeg runs as the size target needs, and writes
// the companion MP3 of the separated export modes.
#pragma once

#include <filesystem>

#include "channel.h"
#include "ffmpeg/encoders/hardware_encoders.h"
#include "ffmpeg/job/compression_job.h"
#include "ffmpeg/pipeline/job_events.h"

namespace vantrel {

// Writes into `output_folder` (created when missing) under a name reserved
// at the start, before any FFmpeg run, so that a name that cannot be created
// fails the job at once. The job's description of its input is used as it
// is unless the file was written since it was described (its stamp), when
// ffprobe describes it again. An input that is not a regular file, or that its
// probe found no media stream in, fails the job before any tool runs.
// Progress arrives as JobProgress; the job ends with exactly one JobDone,
// JobFailed or JobCancelled. When that message is sent, the job's temporary
// folder is gone, and a failed or cancelled job has removed the unfinished
// outputs it was writing. A closed channel only drops the messages.
void compress(const CompressionJob& job, const std::filesystem::path& ffmpeg_path, const HardwareEncoders& flags,
              const CancelFlag& cancel_flag, const Sender<JobEvent>& events,
              const std::filesystem::path& output_folder);

}  // namespace vantrel
