// One frame of the application state: what happened since the last frame is
// applied in a fixed order before the views draw, and what the window closing
// does.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

namespace vantrel {

struct MainApp;

// What the window collected for this frame.
struct FrameInput {
    std::vector<std::filesystem::path> dropped_paths{};  // in the order the window gave them
    std::vector<std::filesystem::path> chosen_paths{};   // the file chooser's answer, if it came
    int space_presses = 0;
    bool keyboard_focus_taken = false;  // a widget takes the keys
    bool files_dragged_over = false;    // a drag of files is over the window now
};

// Worker messages; dropped files, then chosen ones (either ignored while
// compressing); the player's events, status and fill-ins; the Space key (one
// toggle however often it was pressed, only with an input, no job, the
// settings window closed, the consent question answered and no widget taking
// the keys); the validation of the current settings. Returns the
// delay of the next timed repaint, or none.
std::optional<std::chrono::milliseconds> update_app_state(MainApp& app, FrameInput input);

// The window is closing: a running job is asked to stop, every FFmpeg and
// ffprobe child is killed at once, and the job's clean-up of its unfinished
// outputs and temporary files is waited for, about a second at most.
// Nothing is saved.
void shut_down(MainApp& app);

}  // namespace vantrel
