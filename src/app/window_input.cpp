/*
 * Collects GLFW's callbacks into the WindowInput that the window's user pointer leads to, until
 * take_window_input hands the collection out and clears it. Every callback marks activity; a few
 * also record paths, key presses or the pointer. LeftButtonPlaces then takes the button events in
 * order and matches them to the button state that later frames see.
 */
#include "app/window_input.h"

#include <GLFW/glfw3.h>

#include <utility>

#include "utf8_text.h"

namespace vantrel {

namespace {

// Valid only after install_input_callbacks has set the user pointer, and while nothing else
// replaces it.
WindowInput& input_of(GLFWwindow* window) { return *static_cast<WindowInput*>(glfwGetWindowUserPointer(window)); }

void mark_activity(GLFWwindow* window) { input_of(window).activity = true; }

void on_drop(GLFWwindow* window, int count, const char** paths) {
    WindowInput& input = input_of(window);
    input.activity = true;
    // GLFW hands over UTF-8 (on Linux the name's own bytes).
    for (int i = 0; i < count; ++i)
        if (paths[i] && paths[i][0] != '\0') input.dropped_paths.push_back(path_from_utf8(paths[i]));
}

void on_cursor_position(GLFWwindow* window, double x, double y) {
    WindowInput& input = input_of(window);
    input.activity = true;
    input.pointer = PointerPosition{x, y};
}

void on_mouse_button(GLFWwindow* window, int button, int action, int) {
    WindowInput& input = input_of(window);
    input.activity = true;
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    // The pointer as the motion events before this one left it: asking the
    // system now would give where it is by the time the event is handled.
    if (!input.pointer) {
        // Reached only before the first motion event, since take_window_input carries the pointer
        // over.
        PointerPosition now;
        glfwGetCursorPos(window, &now.x, &now.y);
        input.pointer = now;
    }
    input.left_button_events.push_back({action == GLFW_PRESS, *input.pointer});
}

void on_key(GLFWwindow* window, int key, int, int action, int) {
    WindowInput& input = input_of(window);
    input.activity = true;
    // A held key arrives as GLFW_REPEAT, which is not counted; one press counts once.
    if (key == GLFW_KEY_SPACE && action == GLFW_PRESS) ++input.space_presses;
}

}  // namespace

// The window keeps the bare pointer, so `input` must outlive the callbacks and stay at the same
// address.
void install_input_callbacks(GLFWwindow* window, WindowInput* input) {
    glfwSetWindowUserPointer(window, input);
    glfwSetDropCallback(window, on_drop);
    glfwSetKeyCallback(window, on_key);
    glfwSetCharCallback(window, [](GLFWwindow* w, unsigned int) { mark_activity(w); });
    glfwSetMouseButtonCallback(window, on_mouse_button);
    glfwSetScrollCallback(window, [](GLFWwindow* w, double, double) { mark_activity(w); });
    glfwSetCursorPosCallback(window, on_cursor_position);
    glfwSetCursorEnterCallback(window, [](GLFWwindow* w, int) { mark_activity(w); });
    glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int) { mark_activity(w); });
    glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int, int) { mark_activity(w); });
    glfwSetWindowContentScaleCallback(window, [](GLFWwindow* w, float, float) { mark_activity(w); });
    glfwSetWindowRefreshCallback(window, mark_activity);
}

WindowInput take_window_input(WindowInput& input) {
    WindowInput taken = std::exchange(input, WindowInput{});
    // Without this, a click after a frame with no motion would find no recorded pointer.
    input.pointer = taken.pointer;
    return taken;
}

void LeftButtonPlaces::add(const std::vector<LeftButtonEvent>& events) {
    pending_.insert(pending_.end(), events.begin(), events.end());
}

// Each call uses up the event it returns. With down A, up A, down B, up B pending, true gives A,
// then false gives A's release; another false skips down B and gives B's release.
std::optional<PointerPosition> LeftButtonPlaces::place_for(bool button_down) {
    while (!pending_.empty() && pending_.front().down != button_down) pending_.pop_front();
    if (pending_.empty()) return std::nullopt;
    const PointerPosition place = pending_.front().at;
    pending_.pop_front();
    return place;
}

}  // namespace vantrel
