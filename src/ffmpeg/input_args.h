// The input part that starts every FFmpeg command line of a job.
#pragma once

#include <string>
#include <vector>

#include "ffmpeg/compression_job.h"

namespace vantrel {

// "-y" "-hide_banner", the seek to the trim-in point (or "-loop" "1" for a
// still image), "-i" and the input path, and the input duration limit when the
// trim ends before the end of the input. `kept` is the job's kept length.
// Times use the shortest decimal form that reads back to the same value.
std::vector<std::string> input_args(const CompressionJob& job, double kept);

}  // namespace vantrel
