// The input part that starts every FFmpeg command line of a job.
#pragma once

#include <string>
#include <vector>

#include "ffmpeg/job/compression_job.h"

namespace vantrel {

// "-y" "-hide_banner", then the input options and "-i" with the input path.
// The input options are "-loop" "1" and the loop length for a still image;
// otherwise the seek to the trim-in point and, when the trim ends before the
// end of the input, the span to read: the trim range, or `kept` (the job's kept
// length) when that is longer, at least 0.3 s. Times use the shortest decimal
// form that reads back to the same value.
//
// The span limits what is read, not what is written: the speed and cut
// filters then turn exactly the trim range into the output, however long that
// output becomes.
std::vector<std::string> input_args(const CompressionJob& job, double kept);

}  // namespace vantrel
