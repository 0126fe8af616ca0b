/*
 * Feeds the running job's progress into a PassTimeLeft estimator and turns its latest estimate
 * into display text.
 */
#include "app_state/job_time_left.h"

#include <fmt/format.h>

namespace vantrel {

void follow_job_progress(JobTimeLeft& time_left, const JobState& job, PassTimeLeft::Clock::time_point now) {
    if (!job.compressing) {
        // Resets the estimator too, so one job's pace does not carry over into the next.
        time_left = {};
        return;
    }
    // The status is compared as well, so a new message at an unchanged fraction is still measured.
    if (job.progress == time_left.fraction && job.status_text == time_left.status) return;
    time_left.fraction = job.progress;
    time_left.status = job.status_text;
    time_left.seconds = time_left.pass.update(job.progress, job.status_text, now);
}

std::optional<std::string> time_left_text(const JobTimeLeft& time_left) {
    if (!time_left.seconds) return std::nullopt;
    return fmt::format("{} left", clock_text(*time_left.seconds));
}

}  // namespace vantrel
