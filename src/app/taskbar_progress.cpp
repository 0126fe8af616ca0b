/*
 * Maps the job's state to one fraction, giving each queued item of a batch an equal share.
 */
#include "app/taskbar_progress.h"

#include <algorithm>

namespace vantrel {

std::optional<float> taskbar_progress(const JobState& job) {
    if (!job.compressing) return std::nullopt;
    const float running = std::clamp(job.progress, 0.0f, 1.0f);
    if (!job.batch_position || job.queue.empty()) return running;
    const auto items = static_cast<float>(job.queue.size());
    // With 4 items, position 1 and the running item half done, this gives (1 + 0.5) / 4 = 0.375.
    return std::min((static_cast<float>(*job.batch_position) + running) / items, 1.0f);
}

}  // namespace vantrel
