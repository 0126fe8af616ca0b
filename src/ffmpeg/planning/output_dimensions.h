// The frame size a job's output will have.
#pragma once

#include "ffmpeg/job/compression_job.h"

namespace vantrel {

// Source size from the job's media, cropped, turned for quarter rotations,
// then resized by the resolution choice; each side even and at least 16,
// except a custom size, which is kept as typed (at least 16).
FrameSize output_dimensions(const CompressionJob& job);

}  // namespace vantrel
