/*
 * Fills, starts and empties the batch queue, keeping batch_position in step with it: whatever
 * empties or replaces the queue also resets the position.
 */
#include "job_control/batch_queue.h"

#include <fmt/format.h>

namespace vantrel {

bool batch_run_in_progress(const JobState& state) {
    // The bounds check lets callers index the queue with the position after a true answer.
    return state.batch_position && *state.batch_position < state.queue.size();
}

void queue_intake(JobState& state, std::span<const std::filesystem::path> kept_paths) {
    if (kept_paths.empty()) return;
    state.queue.clear();
    // A single file is not queued, so it runs outside any batch.
    if (kept_paths.size() >= 2)
        for (const auto& path : kept_paths) state.queue.push_back(make_batch_item(path));
    state.batch_position.reset();
}

std::optional<std::filesystem::path> start_batch(JobState& state) {
    if (state.compressing || state.queue.empty()) return std::nullopt;
    for (auto& item : state.queue) item.status = {};
    state.batch_position = 0;
    state.queue.front().status.state = BatchState::Processing;
    return state.queue.front().path;
}

void clear_queue(JobState& state) {
    state.queue.clear();
    state.batch_position.reset();
}

std::optional<std::string> batch_file_label(const JobState& state) {
    if (!state.batch_position) return std::nullopt;
    // Position 0 in a queue of three reads "Batch file 1 of 3".
    return fmt::format("Batch file {} of {}", *state.batch_position + 1, state.queue.size());
}

}  // namespace vantrel
