// What the window's callbacks collect between two frames: files dropped on
// it, presses of the Space key, and whether anything happened at all.
#pragma once

#include <filesystem>
#include <vector>

struct GLFWwindow;

namespace vantrel {

struct WindowInput {
    std::vector<std::filesystem::path> dropped_paths;
    int space_presses = 0;
    // Any input or window event; the frames after it are drawn too, so that
    // what the toolkit changed in reaction becomes visible.
    bool activity = false;
};

// Installs the callbacks that fill `input`. Call before the toolkit's own
// window callbacks are installed, which then chain to these.
void install_input_callbacks(GLFWwindow* window, WindowInput* input);

// Hands out what was collected and starts afresh.
WindowInput take_window_input(WindowInput& input);

}  // namespace vantrel
