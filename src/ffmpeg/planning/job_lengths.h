// How long a job's input span and its output are, in seconds.
#pragma once

#include <span>

#include "ffmpeg/job/compression_job.h"

namespace vantrel {

// Sum of the cut lengths; a segment whose end is not after its start adds nothing.
double cut_total(std::span<const CutSegment> cuts);

// The one rule for what a stretch of source time keeps: its length less the
// cut total, never below 0. The timeline's read-out, the checks and the job
// all count with it; each then applies its own limits.
double range_less_cuts(double start, double end, std::span<const CutSegment> cuts);

// Length of the video made from a still image: the loop length within 1..86400.
double image_loop_length(const CompressionJob& job);

// Source time the output keeps: the loop length for a still image; otherwise
// the trim range less the cuts, at least 0.4 and at most the probed duration
// (itself taken as at least 0.5).
double kept_length(const CompressionJob& job);

// Playing time of the output: the kept length divided by the speed (0.1..10), at least 0.3.
double output_length(const CompressionJob& job);

}  // namespace vantrel
