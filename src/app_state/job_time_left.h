// The time left of the running job as the progress view shows it, measured
// from the job's progress messages the way the command line's bar measures it.
#pragma once

#include <optional>
#include <string>

#include "job_control/job_state.h"
#include "job_control/time_left.h"

namespace vantrel {

struct JobTimeLeft {
    PassTimeLeft pass;
    // The progress last measured: a new estimate only when it moves.
    float fraction = -1.0f;
    std::string status;
    std::optional<double> seconds;  // none until the pass can be judged
};

// Once per frame after the job's messages were taken in, at `now`: a job
// that made progress since the last frame gets a new estimate; without a
// running job nothing is left.
void follow_job_progress(JobTimeLeft& time_left, const JobState& job, PassTimeLeft::Clock::time_point now);

// "0:42 left", or none while there is no estimate.
std::optional<std::string> time_left_text(const JobTimeLeft& time_left);

}  // namespace vantrel
