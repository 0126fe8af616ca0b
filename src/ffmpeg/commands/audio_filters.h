// The "-af" chain of a job: cut removal, speed and pitch, volume and downmix,
// as separate filter strings that the caller joins with ",".
#pragma once

#include <string>
#include <vector>

#include "ffmpeg/job/compression_job.h"

namespace vantrel {

std::vector<std::string> build_audio_filters(const CompressionJob& job);

}  // namespace vantrel
