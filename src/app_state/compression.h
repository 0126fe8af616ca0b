// Starting and cancelling a compression from the application state: "Compress
// Now", "▶ Compress All" and the automatic start of a batch item once it is
// described, "Cancel Compression" and the window's shutdown.
#pragma once

#include <optional>
#include <string>

namespace vantrel {

struct MainApp;

// Without FFmpeg the banner says so; without an input nothing happens.
// Otherwise pauses the preview and starts the job on its own thread from
// copies of the current settings, input and hardware flags, writing into
// the output folder. Callers check that no job runs and that the settings
// are valid. Returns whether a job started.
bool start_compression(MainApp& app);

// "▶ Compress All": nothing while a job runs or the queue is empty.
// Otherwise every item goes back to pending. The first one, when it is the
// described file on screen, is compressed at once with the trim range and
// cuts shown; else it is opened with auto-start and compressed, with the
// settings as they are then, as soon as it is described. Each ending opens
// the next (worker_events.h).
void start_batch(MainApp& app);

// "Clear": empties the batch queue and ends any run; a running job goes on.
void clear_queue(MainApp& app);

// "Batch file {} of {}" while a batch run is in progress.
std::optional<std::string> batch_file_label(const MainApp& app);

// Asks the running job to stop (it ends FFmpeg and answers with its
// cancellation); nothing when no job runs.
void cancel_compression(MainApp& app);

}  // namespace vantrel
