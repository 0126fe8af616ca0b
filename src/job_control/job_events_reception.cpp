/*
 * Applies the running job's messages to the state and tells the caller what is left to do.
 * receive_job_events first drains the channel, which updates progress and collects endings, then
 * drops the job's flag and channel, and lets one of finish, fail or cancel settle the batch and
 * the result. Each of these ends the run, except finish when another item follows.
 */
#include "job_control/job_events_reception.h"

#include <string>
#include <utility>
#include <variant>

#include "job_control/batch_queue.h"

namespace vantrel {

namespace {

// The endings seen in one poll.
struct Endings {
    std::optional<JobResult> done;
    std::optional<std::string> failed;  // the last text
    bool cancelled = false;
};

// Needs a channel in job_rx; receive_job_events checks that first.
Endings drain(JobState& state) {
    Endings endings;
    while (auto event = state.job_rx->try_receive()) {
        if (auto* progress = std::get_if<JobProgress>(&*event)) {
            state.progress = progress->fraction;
            state.status_text = std::move(progress->status);
        } else if (auto* done = std::get_if<JobDone>(&*event)) {
            endings.done = std::move(done->result);
        } else if (auto* failed = std::get_if<JobFailed>(&*event)) {
            endings.failed = std::move(failed->error);
        } else {
            endings.cancelled = true;
        }
    }
    return endings;
}

void fail(JobState& state, std::string error) {
    if (batch_run_in_progress(state))
        state.queue[*state.batch_position].status = {BatchState::Failed, error};
    state.batch_position.reset();
    state.error_message = std::move(error);
}

void cancel(JobState& state) {
    state.batch_position.reset();
    state.status_text = "Cancelled";
}

void finish(JobState& state, JobResult result, JobEventsOutcome& outcome) {
    // A copy, since the result itself may move into the state below.
    outcome.done_result = result;
    if (batch_run_in_progress(state)) {
        const std::size_t position = *state.batch_position;
        state.queue[position].status = {BatchState::Done, {}};
        // In a queue of three, position 1 leads on to item 2; at position 2 the test 3 < 3 fails
        // and the run ends.
        if (position + 1 < state.queue.size()) {
            state.batch_position = position + 1;
            state.queue[position + 1].status = {BatchState::Processing, {}};
            outcome.open_next = state.queue[position + 1].path;
            // Leaves state.result and progress alone, as the run goes on.
            return;
        }
    }
    state.batch_position.reset();
    state.result = std::move(result);
    state.progress = 1.0f;
    outcome.show_result = true;
}

}  // namespace

JobEventsOutcome receive_job_events(JobState& state) {
    JobEventsOutcome outcome;
    if (!state.job_rx) return outcome;

    Endings endings = drain(state);
    if (!endings.done && !endings.failed && !endings.cancelled) return outcome;

    state.compressing = false;
    state.cancel_flag.reset();
    state.job_rx.reset();

    if (endings.done) {
        outcome.ending = JobEnding::Done;
        finish(state, std::move(*endings.done), outcome);
    } else if (endings.failed) {
        outcome.ending = JobEnding::Failed;
        fail(state, std::move(*endings.failed));
    } else {
        outcome.ending = JobEnding::Cancelled;
        cancel(state);
    }
    return outcome;
}

}  // namespace vantrel
