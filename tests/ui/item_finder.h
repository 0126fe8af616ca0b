// Where the views put a control, for view tests and for the end-to-end tests
// that click it in the real window: the control is made the toolkit's
// navigation target, and the next frame records its rectangle as the toolkit
// does for keyboard navigation.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <imgui.h>
#include <imgui_internal.h>

#include "headless_ui.h"
#include "ui/look/pictographs.h"

namespace vantrel::test {

// The id the toolkit gives `label` drawn directly in `window`, as the views
// hand their labels over (pictographs replaced).
inline ImGuiID item_id(const ImGuiWindow& window, std::string_view label) {
    const std::string shown = to_imgui_text(label);
    return ImHashStr(shown.c_str(), shown.size(), window.ID);
}

// The screen rectangle of the control `label` in the window whose name holds
// `window_name`, in a frame drawn by `draw`; none when that frame does not
// draw it. The window must have been drawn in the frame before.
inline std::optional<ImRect> find_item(HeadlessUi& ui, const std::function<void()>& draw, const char* window_name,
                                       std::string_view label) {
    ImGuiWindow* window = HeadlessUi::window_named(window_name);
    if (window == nullptr) return std::nullopt;
    const ImGuiID id = item_id(*window, label);
    ImGui::SetFocusID(id, window);
    window->NavRectRel[ImGuiNavLayer_Main] = ImRect();
    ui.frame(draw);
    const ImGuiContext& g = *GImGui;
    if (g.NavId != id || !g.NavIdIsAlive) return std::nullopt;
    const ImRect& relative = window->NavRectRel[ImGuiNavLayer_Main];
    return ImRect(ImVec2(relative.Min.x + window->Pos.x, relative.Min.y + window->Pos.y),
                  ImVec2(relative.Max.x + window->Pos.x, relative.Max.y + window->Pos.y));
}

}  // namespace vantrel::test
