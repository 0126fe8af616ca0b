#include "app/window_input.h"

#include <GLFW/glfw3.h>

#include <utility>

#include "utf8_text.h"

namespace vantrel {

namespace {

WindowInput& input_of(GLFWwindow* window) { return *static_cast<WindowInput*>(glfwGetWindowUserPointer(window)); }

void mark_activity(GLFWwindow* window) { input_of(window).activity = true; }

void on_drop(GLFWwindow* window, int count, const char** paths) {
    WindowInput& input = input_of(window);
    input.activity = true;
    // GLFW hands over UTF-8 (on Linux the name's own bytes).
    for (int i = 0; i < count; ++i)
        if (paths[i] && paths[i][0] != '\0') input.dropped_paths.push_back(path_from_utf8(paths[i]));
}

void on_key(GLFWwindow* window, int key, int, int action, int) {
    WindowInput& input = input_of(window);
    input.activity = true;
    if (key == GLFW_KEY_SPACE && action == GLFW_PRESS) ++input.space_presses;
}

}  // namespace

void install_input_callbacks(GLFWwindow* window, WindowInput* input) {
    glfwSetWindowUserPointer(window, input);
    glfwSetDropCallback(window, on_drop);
    glfwSetKeyCallback(window, on_key);
    glfwSetCharCallback(window, [](GLFWwindow* w, unsigned int) { mark_activity(w); });
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int, int, int) { mark_activity(w); });
    glfwSetScrollCallback(window, [](GLFWwindow* w, double, double) { mark_activity(w); });
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double, double) { mark_activity(w); });
    glfwSetCursorEnterCallback(window, [](GLFWwindow* w, int) { mark_activity(w); });
    glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int) { mark_activity(w); });
    glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int, int) { mark_activity(w); });
    glfwSetWindowContentScaleCallback(window, [](GLFWwindow* w, float, float) { mark_activity(w); });
    glfwSetWindowRefreshCallback(window, mark_activity);
}

WindowInput take_window_input(WindowInput& input) { return std::exchange(input, WindowInput{}); }

}  // namespace vantrel
