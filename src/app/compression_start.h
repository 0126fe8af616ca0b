// Starting a compression from the window's state: "Compress Now", and the
// automatic start of a batch item once it is described.
#pragma once

namespace vantrel {

struct MainApp;

// Without FFmpeg the banner says so; without an input nothing happens.
// Otherwise pauses the preview and starts the job on its own thread from
// copies of the current settings, input and hardware flags, writing into
// the output folder. Callers check that no job runs and that the settings
// are valid. Returns whether a job started.
bool start_compression(MainApp& app);

}  // namespace vantrel
