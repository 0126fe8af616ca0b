/*
 * Draws the progress on the taskbar button through a COM object that the constructor sets up and
 * Button owns. If any step of the set-up fails, button_ stays empty and show returns false from
 * then on. Otherwise show compares the new value with the steps last taken and calls the taskbar
 * only when they differ.
 */
#include "app/taskbar_progress.h"

#include <windows.h>

#include <shobjidl.h>

#include <cmath>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3native.h>

namespace vantrel {

namespace {

// The value's resolution on the button: a thousandth.
constexpr ULONGLONG STEPS = 1000;

}  // namespace

struct TaskbarProgress::Button {
    HWND window = nullptr;
    ITaskbarList3* taskbar = nullptr;
    bool com_started = false;
    // The steps done that the button shows; none while it shows no progress.
    std::optional<ULONGLONG> shown;

    ~Button() {
        // The interface has to be released while COM is still running on this thread, so this
        // comes before CoUninitialize.
        if (taskbar) taskbar->Release();
        if (com_started) CoUninitialize();
    }
};

TaskbarProgress::TaskbarProgress(GLFWwindow* window) {
    auto button = std::make_unique<Button>();
    button->window = glfwGetWin32Window(window);
    button->com_started = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    // An early return destroys the local Button, whose destructor undoes just the steps that
    // succeeded.
    if (!button->window || !button->com_started) return;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&button->taskbar))))
        return;
    if (FAILED(button->taskbar->HrInit())) return;
    button_ = std::move(button);
}

TaskbarProgress::~TaskbarProgress() = default;

bool TaskbarProgress::show(std::optional<float> progress) {
    if (!button_) return false;
    Button& button = *button_;
    if (!progress) {
        if (!button.shown) return true;
        if (FAILED(button.taskbar->SetProgressState(button.window, TBPF_NOPROGRESS))) return false;
        button.shown.reset();
        return true;
    }
    // Rounding to whole steps lets tiny changes compare equal: 0.4567 becomes 457, and so does
    // 0.4571.
    const auto steps = static_cast<ULONGLONG>(std::lround(*progress * static_cast<float>(STEPS)));
    if (button.shown == steps) return true;
    // Before the button exists the taskbar refuses; the next frame asks again.
    if (!button.shown && FAILED(button.taskbar->SetProgressState(button.window, TBPF_NORMAL))) return false;
    if (FAILED(button.taskbar->SetProgressValue(button.window, steps, STEPS))) return false;
    // Recorded only once the taskbar took the value, so a refused one is sent again.
    button.shown = steps;
    return true;
}

}  // namespace vantrel
