// The program's one window: a GLFW window "Vantrel" of 1400 × 900 points (at
// least 1100 × 700) with an OpenGL 3.3 core context, the embedded icon, and
// Dear ImGui bound to it.
#pragma once

#include <expected>
#include <memory>
#include <string>

#include "app/file_drag_watch.h"
#include "app/interface_scale.h"
#include "app/window_input.h"

struct GLFWwindow;

namespace vantrel {

inline constexpr float INITIAL_WIDTH_POINTS = 1400.0f;
inline constexpr float INITIAL_HEIGHT_POINTS = 900.0f;
inline constexpr float MINIMUM_WIDTH_POINTS = 1100.0f;
inline constexpr float MINIMUM_HEIGHT_POINTS = 700.0f;

class AppWindow {
public:
    // Fails with the window system's text when the window or its OpenGL
    // context cannot be created.
    static std::expected<std::unique_ptr<AppWindow>, std::string> open();

    // Unbinds the toolkit, destroys the window and its context; the window
    // system stays initialised for the rest of the process.
    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    GLFWwindow* handle() const { return window_; }
    WindowInput& input() { return input_; }
    bool files_dragged_over() const { return file_drag_ && file_drag_->files_over(); }

private:
    AppWindow() = default;

    GLFWwindow* window_ = nullptr;
    bool toolkit_bound_ = false;
    WindowInput input_;
    std::unique_ptr<FileDragWatch> file_drag_;  // goes before the window
};

// How the toolkit's points map onto `window` at the interface scale `ui_scale`.
ViewTransform window_view_transform(GLFWwindow* window, float ui_scale);

// Asks the window to draw a frame; safe from any thread.
void request_window_repaint();

// Asks the window to close as if its close button was pressed; safe from any
// thread, also before the window exists. For the system's requests to end.
void request_window_close();

// Whether request_window_close was called.
bool window_close_requested();

}  // namespace vantrel
