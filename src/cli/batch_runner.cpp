/*
 * Runs the opened inputs in order, one compression at a time, and turns the way they ended into an
 * exit status. run_batch announces a job and hands it to run_job, which starts the compression and
 * forwards its events to the display until one of them is an ending. Both look at the interrupt
 * flag: between jobs it stops the run, and during a job it becomes a cancel request whose outcome
 * still arrives as an event.
 */
#include "cli/batch_runner.h"

#include <chrono>
#include <variant>

#include <fmt/format.h>

#include "cli/exit_codes.h"
#include "cli/interrupt_signal.h"
#include "job_control/start_compression.h"

namespace vantrel {

namespace {

using namespace std::chrono_literals;

// How often a job with nothing to say is checked for a Ctrl-C.
constexpr auto INTERRUPT_POLL = 50ms;

enum class Ending { Done, Failed, Cancelled };

// The second of three inputs reads "[2/3] " and its label; a lone input shows just the label.
std::string job_label(const OpenedInput& input, std::size_t index, std::size_t count) {
    if (count == 1) return input.label;
    return fmt::format("[{}/{}] {}", index + 1, count, input.label);
}

// Starts the job and shows its messages until its ending.
Ending run_job(const OpenedInput& input, const BatchSetup& setup, ProgressDisplay& display) {
    const std::optional<MediaInfo> media = input.media;
    const JobInputs job_inputs{setup.ffmpeg_path, media,         input.settings, input.visible,
                               setup.export_mode, std::nullopt, setup.hw_encoders};

    JobState state;
    if (!start_compression(state, job_inputs, compression_runner(setup.output_folder))) {
        display.show(JobFailed{state.error_message.value_or(ffmpeg_missing_message())});
        return Ending::Failed;
    }
    while (true) {
        // Repeated on each pass while the interrupt stands, so request_cancel has to bear being
        // called more than once. Reading goes on afterwards because the ending event decides the
        // result: a job that finishes first still counts as done.
        if (interrupt_requested()) request_cancel(state);
        std::optional<JobEvent> event = state.job_rx->receive_for(INTERRUPT_POLL);
        // No event means that either the wait ran out or the channel is closed; only the latter
        // ends the loop.
        if (!event) {
            if (!state.job_rx->is_closed()) continue;
            // Only a broken job thread ends without an ending; treat it as a failure.
            display.show(JobFailed{"The compression ended without a result."});
            return Ending::Failed;
        }
        display.show(*event);
        if (std::holds_alternative<JobDone>(*event)) return Ending::Done;
        if (std::holds_alternative<JobFailed>(*event)) return Ending::Failed;
        if (std::holds_alternative<JobCancelled>(*event)) return Ending::Cancelled;
    }
}

}  // namespace

int run_batch(std::span<const OpenedInput> inputs, const BatchSetup& setup, ProgressDisplay& display) {
    // With keep_going a later success does not clear this, but a cancel still returns
    // EXIT_CANCELLED over it.
    bool any_failed = false;
    for (std::size_t index = 0; index < inputs.size(); ++index) {
        if (interrupt_requested()) return EXIT_CANCELLED;
        display.start_job(job_label(inputs[index], index, inputs.size()));
        switch (run_job(inputs[index], setup, display)) {
            case Ending::Done:
                break;
            case Ending::Failed:
                any_failed = true;
                if (!setup.keep_going) return EXIT_JOB_FAILED;
                break;
            case Ending::Cancelled:
                return EXIT_CANCELLED;
        }
    }
    return any_failed ? EXIT_JOB_FAILED : EXIT_ALL_DONE;
}

}  // namespace vantrel
