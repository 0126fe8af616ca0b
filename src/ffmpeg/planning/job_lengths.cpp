/*
 * Derives a job's lengths in steps: the trim range less its cuts gives the kept source time, and
 * that divided by the speed gives the playing time, each step with its own lower limit.
 */
#include "ffmpeg/planning/job_lengths.h"

#include <algorithm>

namespace vantrel {

double cut_total(std::span<const CutSegment> cuts) {
    double total = 0.0;
    for (const auto& cut : cuts) total += std::max(cut.end - cut.start, 0.0);
    return total;
}

double range_less_cuts(double start, double end, std::span<const CutSegment> cuts) {
    return std::max(end - start - cut_total(cuts), 0.0);
}

double image_loop_length(const CompressionJob& job) { return std::clamp(job.loop_seconds, 1.0, MAX_LOOP_SECONDS); }

double kept_length(const CompressionJob& job) {
    if (job.media.is_image) return image_loop_length(job);
    const double kept = std::max(range_less_cuts(job.start, job.end, job.cuts), 0.4);
    return std::min(kept, std::max(job.media.duration_secs, 0.5));
}

// A range of 0 to 60 with 10 seconds cut keeps 50, which at speed 2 plays for 25.
double output_length(const CompressionJob& job) {
    return std::max(kept_length(job) / std::clamp(job.speed, MIN_SPEED, MAX_SPEED), 0.3);
}

}  // namespace vantrel
