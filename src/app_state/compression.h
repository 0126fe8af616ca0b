// Starting and cancelling a compression from the application state: "Compress
// Now", the automatic start of a batch item once it is described, "Cancel
// Compression" and the window's shutdown.
#pragma once

namespace vantrel {

struct MainApp;

// Without FFmpeg the banner says so; without an input nothing happens.
// Otherwise pauses the preview and starts the job on its own thread from
// copies of the current settings, input and hardware flags, writing into
// the output folder. Callers check that no job runs and that the settings
// are valid. Returns whether a job started.
bool start_compression(MainApp& app);

// Asks the running job to stop (it ends FFmpeg and answers with its
// cancellation); nothing when no job runs.
void cancel_compression(MainApp& app);

}  // namespace vantrel
