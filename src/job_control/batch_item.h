// One file of the batch queue and the state it reached in the last run.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

enum class BatchState {
    Pending,     // not compressed in this run yet; every new item starts here
    Processing,  // being compressed now
    Done,        // its job ended with JobDone
    Failed,      // its job ended with JobFailed
};

struct BatchStatus {
    BatchState state = BatchState::Pending;
    std::string error;  // the job's error text; only a Failed item has one

    bool operator==(const BatchStatus&) const = default;
};

struct BatchItem {
    std::filesystem::path path;
    std::string name;  // shown in the queue view: the file name, or "video"
    BatchStatus status;

    bool operator==(const BatchItem&) const = default;
};

// A new Pending item for `path`, named as the queue view shows it.
BatchItem make_batch_item(const std::filesystem::path& path);

// The queue view's icon: "○", "⟳", "✓" or "✕".
std::string_view batch_state_glyph(BatchState state);

}  // namespace vantrel
