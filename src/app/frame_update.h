// One frame of the application: what happened since the last frame is
// applied to the state in a fixed order, then the window is laid out.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

namespace vantrel {

struct MainApp;

// What the window collected for this frame.
struct FrameInput {
    std::vector<std::filesystem::path> dropped_paths;  // in the order the window gave them
    int space_presses = 0;
    bool keyboard_focus_taken = false;  // a widget takes the keys
};

// Worker messages, dropped files (ignored while compressing), the player's
// events, status and fill-ins, and the Space key (one toggle however often
// it was pressed, only with an input, no job and no widget taking the keys).
// Returns the delay of the next timed repaint, or none.
std::optional<std::chrono::milliseconds> update_app_state(MainApp& app, const FrameInput& input);

// The central frame over the whole window, filled with the page background
// with a margin of 24 points, and the main window inside it. Call between
// the toolkit's NewFrame and Render.
void draw_central_frame(MainApp& app);

}  // namespace vantrel
