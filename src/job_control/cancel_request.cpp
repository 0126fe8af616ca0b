/*
 * Raises the shared flag without waiting for the job to stop.
 */
#include "job_control/cancel_request.h"

namespace vantrel {

void request_cancel(const JobState& state) {
    if (state.cancel_flag) state.cancel_flag->store(true);
}

}  // namespace vantrel
