// The batch queue: filling it from the intake, running it item by item and
// emptying it. The advance from one item to the next happens when a job's
// ending is received (job_events_reception.h).
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "job_control/job_state.h"

namespace vantrel {

// A run is in progress while batch_position points into the queue.
bool batch_run_in_progress(const JobState& state);

// What opening files does to the queue, given the paths the intake kept: two
// or more replace it with new Pending items in their order, one clears it;
// either way no run is in progress afterwards. No paths change nothing (the
// intake then opens nothing either).
void queue_intake(JobState& state, std::span<const std::filesystem::path> kept_paths);

// "▶ Compress All": nothing while a job runs or the queue is empty. Otherwise
// every item goes back to Pending, the run starts at the first item, which
// becomes Processing, and its path is returned: the window opens it with
// auto_start, so it is compressed as soon as it is described.
std::optional<std::filesystem::path> start_batch(JobState& state);

// "Clear": empties the queue and ends any run. A job that is running goes on;
// its ending then finds no run and is shown as for a single file.
void clear_queue(JobState& state);

// "Batch file {} of {}" with the 1-based position, while a run is in progress.
std::optional<std::string> batch_file_label(const JobState& state);

}  // namespace vantrel
