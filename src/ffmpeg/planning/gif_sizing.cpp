/*
 * Chooses the size and frame rate a GIF starts with and lowers them from pass to pass. Each new
 * frame is worked out from the previous one, so the reductions add up.
 */
#include "ffmpeg/planning/gif_sizing.h"

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

constexpr std::uint32_t DEFAULT_SHORT_SIDE = 480;
constexpr std::uint32_t DEFAULT_FPS = 15;
constexpr std::uint32_t MAX_FPS = 30;
constexpr double MIN_SHORT_SIDE = 96.0;
constexpr std::uint32_t MIN_FPS = 6;
constexpr std::uint32_t FPS_STEP = 3;

}  // namespace

int gif_pass_count(const CompressionJob& job) { return job.target_mb ? 5 : 1; }

GifFrame first_gif_frame(const CompressionJob& job) {
    return {short_side(job.resolution).value_or(DEFAULT_SHORT_SIDE),
            job.fps ? std::min(*job.fps, MAX_FPS) : DEFAULT_FPS};
}

GifFrame next_gif_frame(const GifFrame& frame, int pass, double target_bytes, double output_bytes) {
    const double side = frame.short_side;
    // A little below the square-root estimate: palette and dithering do not shrink in proportion.
    const double estimate = std::round(side * std::sqrt(target_bytes / output_bytes) * 0.9);
    GifFrame next = frame;
    // For a 10 MB output against a 5 MB target, a side of 480 gives 305, already under the 464
    // limit. From 100 the floor wins and gives 96.
    next.short_side = static_cast<std::uint32_t>(std::max(MIN_SHORT_SIDE, std::min(side - 16.0, estimate)));
    // Raising the rate to at least 9 before subtracting keeps the unsigned value from wrapping and
    // holds the floor: 7 gives 6.
    if (pass >= 2) next.fps = std::max(frame.fps, MIN_FPS + FPS_STEP) - FPS_STEP;
    return next;
}

}  // namespace vantrel
