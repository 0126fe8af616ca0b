// For the Windows tests that put windows on the X server under wine (the
// build runs them one at a time, labelled "window"): finding top-level
// windows by their title, reading their controls, and a GLFW window with an
// OpenGL context as the program makes it.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace vantrel::test {

inline std::wstring window_text(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

inline std::wstring class_name(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// The visible top-level windows of every process, or of `process` only.
inline std::vector<HWND> top_level_windows(std::optional<DWORD> process = std::nullopt) {
    struct Search {
        std::optional<DWORD> process;
        std::vector<HWND> found;
    } search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(context);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (IsWindowVisible(window) && (!search.process || *search.process == owner))
                search.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first visible top-level window titled `title` (of `process`, if
// given) once there is one; null after `timeout`.
inline HWND wait_for_window(const std::wstring& title, std::chrono::milliseconds timeout,
                            std::optional<DWORD> process = std::nullopt) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        for (HWND window : top_level_windows(process))
            if (window_text(window) == title) return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < deadline);
    return nullptr;
}

// Every control of `window`, nested ones included.
inline std::vector<HWND> child_windows(HWND window) {
    std::vector<HWND> found;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM context) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(context)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The controls as "class: text" lines, for a failure message.
inline std::string describe_controls(HWND window) {
    std::wstring lines;
    for (HWND child : child_windows(window)) lines += class_name(child) + L": " + window_text(child) + L"\n";
    std::string text;
    for (wchar_t c : lines) text += c < 128 ? static_cast<char>(c) : '?';
    return text;
}

// A GLFW window with an OpenGL 3.3 core context, made as the program makes
// its own; shown when `visible`.
class GlfwWindow {
public:
    explicit GlfwWindow(bool visible, int width = 320, int height = 240) {
        if (!glfwInit()) return;
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
        window_ = glfwCreateWindow(width, height, "Vantrel test window", nullptr, nullptr);
        if (window_) glfwMakeContextCurrent(window_);
    }
    ~GlfwWindow() {
        if (window_) glfwDestroyWindow(window_);
    }
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    GLFWwindow* get() const { return window_; }

private:
    GLFWwindow* window_ = nullptr;
};

}  // namespace vantrel::test
