// What the window's callbacks collect between two frames: files dropped on
// it, presses of the Space key, the left button's presses and releases with
// where they happened, and whether anything happened at all.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

struct GLFWwindow;

namespace vantrel {

// A point in the window's screen coordinates, as GLFW gives the pointer.
struct PointerPosition {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const PointerPosition&) const = default;
};

// The left button going down (or up) with the pointer at `at`.
struct LeftButtonEvent {
    bool down = false;
    PointerPosition at;
};

struct WindowInput {
    std::vector<std::filesystem::path> dropped_paths;
    int space_presses = 0;
    std::vector<LeftButtonEvent> left_button_events;
    // Where the last pointer motion took the pointer; kept from frame to frame.
    std::optional<PointerPosition> pointer;
    // Any input or window event; the frames after it are drawn too, so that
    // what the toolkit changed in reaction becomes visible.
    bool activity = false;
};

// Installs the callbacks that fill `input`. Call before the toolkit's own
// window callbacks are installed, which then chain to these.
void install_input_callbacks(GLFWwindow* window, WindowInput* input);

// Hands out what was collected and starts afresh; the pointer stays where it is.
WindowInput take_window_input(WindowInput& input);

// The toolkit reads the pointer once a frame, where it is when the frame
// starts, so a press or a release that came between two frames counted
// there: a pointer moved on at once after a click, while the frame was slow
// to come, lost the click. This keeps each press and release where it
// happened, in the frame whose button state shows it.
class LeftButtonPlaces {
public:
    void add(const std::vector<LeftButtonEvent>& events);

    // Where the pointer is to be seen in a frame that sees the left button
    // down (or up): at the oldest press (or release) not yet shown, when
    // there is one. Presses and releases the frames never showed, such as
    // the second click of two between frames, are passed over.
    std::optional<PointerPosition> place_for(bool button_down);

private:
    std::deque<LeftButtonEvent> pending_;
};

}  // namespace vantrel
