// The picture size and frame rate of each pass of a GIF output: a GIF that
// comes out above its size target is made again smaller and, later, choppier.
#pragma once

#include <cstdint>

#include "ffmpeg/job/compression_job.h"

namespace vantrel {

struct GifFrame {
    std::uint32_t short_side = 480;
    std::uint32_t fps = 15;

    bool operator==(const GifFrame&) const = default;
};

// Passes a GIF gets: 5 with a size target, else 1.
int gif_pass_count(const CompressionJob& job);

// The first pass: the preset's short side for 8K..144p, else 480; the job's
// frame rate up to 30, else 15.
GifFrame first_gif_frame(const CompressionJob& job);

// The frame of the pass after pass `pass` (from 1), which wrote
// `output_bytes` against a target of `target_bytes`: the short side shrunk in
// proportion to the square root of the excess and by at least 16 pixels, never
// below 96; from the second pass on, also 3 frames per second fewer, never
// below 6.
GifFrame next_gif_frame(const GifFrame& frame, int pass, double target_bytes, double output_bytes);

}  // namespace vantrel
