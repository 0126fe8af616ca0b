// Dear ImGui without a window for the view tests: a context of a given
// display size in points with the interface's fonts built into memory (no
// OpenGL) for a number of pixels per point, as the program builds them for
// its interface scale, and frames driven with a simulated pointer.
#pragma once

#include <cstring>
#include <functional>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/look/fonts.h"

namespace vantrel::test {

class HeadlessUi {
public:
    explicit HeadlessUi(ImVec2 display_size = ImVec2(1400.0f, 900.0f), float pixels_per_point = 1.0f) {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = display_size;
        io.DeltaTime = 1.0f / 60.0f;
        build_fonts(*io.Fonts, pixels_per_point, FontSet::Every);
        io.FontGlobalScale = 1.0f / pixels_per_point;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        io.FontDefault = font(DEFAULT_FONT_SIZE);
    }
    ~HeadlessUi() { ImGui::DestroyContext(); }
    HeadlessUi(const HeadlessUi&) = delete;
    HeadlessUi& operator=(const HeadlessUi&) = delete;

    // One frame with the pointer at `pointer`, the left button as given.
    void frame(const std::function<void()>& draw, ImVec2 pointer = ImVec2(-1.0f, -1.0f), bool button_down = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = pointer.x < 0.0f ? ImVec2(-FLT_MAX, -FLT_MAX) : pointer;
        io.MouseDown[0] = button_down;
        ImGui::NewFrame();
        draw();
        ImGui::Render();
    }

    // A click at `point`: the pointer arrives, presses and releases, one frame
    // each; `draw` runs in every frame.
    void click(const std::function<void()>& draw, ImVec2 point) {
        frame(draw, point, false);
        frame(draw, point, true);
        frame(draw, point, false);
    }

    // A child window drawn in the last frame whose name contains `name`.
    static ImGuiWindow* window_named(const char* name) {
        for (ImGuiWindow* window : GImGui->Windows)
            if (window->Active && std::strstr(window->Name, name)) return window;
        return nullptr;
    }
};

// A plain window over the whole display at (0, 0) without padding, for
// drawing a single view.
inline void in_plain_window(const std::function<void()>& draw) {
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
    ImGui::Begin("test_window", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    draw();
    ImGui::End();
    ImGui::PopStyleVar(2);
}

}  // namespace vantrel::test
