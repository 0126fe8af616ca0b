#include "app/app_window.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <atomic>
#include <cmath>

#include "app/app_images.h"

namespace vantrel {

namespace {

// Set once GLFW can take an empty event from another thread.
std::atomic<bool> glfw_ready{false};
std::atomic<bool> close_requested{false};

std::string& last_glfw_error() {
    static std::string text;
    return text;
}

void remember_glfw_error(int, const char* description) { last_glfw_error() = description ? description : ""; }

std::string glfw_failure(const char* what) {
    return last_glfw_error().empty() ? std::string(what) : last_glfw_error();
}

void set_window_icon(GLFWwindow* window) {
    auto image = window_icon_image();
    if (!image) return;
    GLFWimage icon{image->width, image->height, image->pixels.data()};
    glfwSetWindowIcon(window, 1, &icon);
}

}  // namespace

ViewTransform window_view_transform(GLFWwindow* window, float ui_scale) {
    int window_width = 0;
    int window_height = 0;
    int framebuffer_width = 0;
    int framebuffer_height = 0;
    float content_scale = 1.0f;
    float unused = 1.0f;
    glfwGetWindowSize(window, &window_width, &window_height);
    glfwGetFramebufferSize(window, &framebuffer_width, &framebuffer_height);
    glfwGetWindowContentScale(window, &content_scale, &unused);
    // The content scale is the framebuffer pixels per point the desktop
    // asks for, whether screen units are pixels or points.
    return view_transform(ImVec2(static_cast<float>(window_width), static_cast<float>(window_height)),
                          ImVec2(static_cast<float>(framebuffer_width), static_cast<float>(framebuffer_height)),
                          content_scale, ui_scale);
}

std::expected<std::unique_ptr<AppWindow>, std::string> AppWindow::open() {
    glfwSetErrorCallback(remember_glfw_error);
    if (!glfwInit()) return std::unexpected(glfw_failure("The window system could not be started"));
    glfw_ready = true;

    std::unique_ptr<AppWindow> app_window(new AppWindow());
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);  // shown once its icon and size limits are set
    glfwWindowHintString(GLFW_X11_CLASS_NAME, "Vantrel");
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "vantrel");
    GLFWwindow* window = glfwCreateWindow(static_cast<int>(INITIAL_WIDTH_POINTS),
                                          static_cast<int>(INITIAL_HEIGHT_POINTS), "Vantrel", nullptr, nullptr);
    if (!window) return std::unexpected(glfw_failure("The window and its OpenGL context could not be created"));
    app_window->window_ = window;

    // Size limits are in screen units, which are pixels or points by desktop.
    const float points_per_unit = window_view_transform(window, 1.0f).points_per_screen_unit.x;
    const float units = points_per_unit > 0.0f ? 1.0f / points_per_unit : 1.0f;
    glfwSetWindowSizeLimits(window, static_cast<int>(std::lround(MINIMUM_WIDTH_POINTS * units)),
                            static_cast<int>(std::lround(MINIMUM_HEIGHT_POINTS * units)), GLFW_DONT_CARE,
                            GLFW_DONT_CARE);
    set_window_icon(window);
    glfwShowWindow(window);
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);

    install_input_callbacks(window, &app_window->input_);
    app_window->file_drag_ = std::make_unique<FileDragWatch>(window);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing is saved at exit
    io.LogFilename = nullptr;
    io.ConfigInputTextCursorBlink = false;  // an idle window does not repaint to blink
    if (!ImGui_ImplGlfw_InitForOpenGL(window, true)) {
        ImGui::DestroyContext();
        return std::unexpected("The toolkit could not be bound to the window");
    }
    if (!ImGui_ImplOpenGL3_Init("#version 150")) {
        ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext();
        return std::unexpected("The toolkit could not be bound to the window's OpenGL context");
    }
    app_window->toolkit_bound_ = true;
    return app_window;
}

AppWindow::~AppWindow() {
    if (toolkit_bound_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext();
    }
    file_drag_.reset();
    if (window_) glfwDestroyWindow(window_);
    // GLFW itself stays initialised until the process ends: terminating it
    // unloads the OpenGL driver, whose one-time allocations would then be
    // lost rather than freed, and a later window would load it again.
}

void request_window_repaint() { glfwPostEmptyEvent(); }

void request_window_close() {
    close_requested = true;
    // Wakes the frame loop from its wait; before GLFW runs there is none.
    if (glfw_ready) glfwPostEmptyEvent();
}

bool window_close_requested() { return close_requested; }

}  // namespace vantrel
