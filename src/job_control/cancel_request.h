// Asking the running job to stop: the "Cancel Compression" button and the
// window's shutdown hook. The job answers with JobCancelled, received like
// any other ending.
#pragma once

#include "job_control/job_state.h"

namespace vantrel {

// Raises the running job's cancel flag; does nothing when no job runs.
void request_cancel(const JobState& state);

}  // namespace vantrel
