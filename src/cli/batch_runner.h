// Compressing the opened inputs one after another: one input is one job,
// several are a batch that stops at the first failure unless told to keep
// going. Ctrl-C cancels the running job and ends the run.
#pragma once

#include <filesystem>
#include <optional>
#include <span>

#include "cli/opened_input.h"
#include "cli/progress_display.h"
#include "ffmpeg/encoders/hardware_encoders.h"
#include "ffmpeg/job/job_choices.h"

namespace vantrel {

struct BatchSetup {
    std::optional<std::filesystem::path> ffmpeg_path;
    HardwareEncoders hw_encoders;
    ExportMode export_mode = ExportMode::Together;
    std::filesystem::path output_folder;
    bool keep_going = false;
};

// Runs the jobs through the window's start_compression and shows their
// messages on `display`. Returns the exit status: 0 when every job is done, 1
// when one failed, 130 when cancelled.
int run_batch(std::span<const OpenedInput> inputs, const BatchSetup& setup, ProgressDisplay& display);

}  // namespace vantrel
