// The "-vf" chain of an encoding pass: cut removal, speed, crop, rotation and
// mirroring, scaling, frame rate and colour, as separate filter strings that
// the caller joins with ",".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ffmpeg/job/compression_job.h"

namespace vantrel {

// Up to this many usable cuts the expression is one chain of factors.
inline constexpr std::size_t FLAT_CUT_FACTORS = 64;
// Beyond it, the factors are multiplied in parenthesised groups of this many.
inline constexpr std::size_t CUT_GROUP_FACTORS = 16;

// A select expression that is false inside every usable cut, e.g.
// "not(between(t,5.000,7.000))*not(between(t,25.000,26.000))". Cut times are
// moved back by `offset` (the trim-in point: the input is opened with "-ss",
// so its timestamps start at 0). With more than FLAT_CUT_FACTORS cuts the same
// product is grouped: "(f1*...*f16)*(f17*...)*...". None when no cut has
// start < end.
std::optional<std::string> cut_expression(std::span<const CutSegment> cuts, double offset);

// The ordered filters for one pass. `scale_short_side` asks to fit the shorter
// side within `short_side` (never upscaling) unless the job sets its own size;
// `set_fps` forces `fps` (1..240); `for_gif` leaves out the trailing
// "format=yuv420p" after the saturation matrices, as a palette follows.
std::vector<std::string> build_video_filters(const CompressionJob& job, bool scale_short_side,
                                             std::uint32_t short_side, bool set_fps, std::uint32_t fps,
                                             bool for_gif);

}  // namespace vantrel
