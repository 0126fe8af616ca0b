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
// hand their labels over (pictographs replaced; after "###" only the rest
// counts).
inline ImGuiID item_id(const ImGuiWindow& window, std::string_view label) {
    const std::string shown = to_imgui_text(label);
    return ImHashStr(shown.c_str(), 0, window.ID);
}

// The screen rectangle of the control `label` in the window whose name holds
// `window_name`, in a frame drawn by `draw`; none when that frame does not
// draw it. The window must have been drawn in the frame before.
inline std::optional<ImRect> find_item(HeadlessUi& ui, const std::function<void()>& draw, const char* window_name,
                                       std::string_view label) {
    // A pop-up that has just opened picks its own navigation target in its
    // first frames; let it, so that it does not replace ours.
    ui.frame(draw);
    ImGuiWindow* window = HeadlessUi::window_named(window_name);
    if (window == nullptr) return std::nullopt;
    const ImGuiID id = item_id(*window, label);
    ImGui::SetFocusID(id, window);
    window->NavRectRel[ImGuiNavLayer_Main] = ImRect();
    ui.frame(draw);
    ImGuiContext& g = *GImGui;
    // Navigation by keyboard turns the pointer's hovering off; the pointer
    // that clicks next must find the controls as the user's does.
    g.NavDisableMouseHover = false;
    g.NavDisableHighlight = true;
    if (g.NavId != id || !g.NavIdIsAlive) return std::nullopt;
    // Kept relative to where the window's content starts (scroll included).
    const ImRect& relative = window->NavRectRel[ImGuiNavLayer_Main];
    const ImVec2 origin = window->DC.CursorStartPos;
    return ImRect(ImVec2(relative.Min.x + origin.x, relative.Min.y + origin.y),
                  ImVec2(relative.Max.x + origin.x, relative.Max.y + origin.y));
}

}  // namespace vantrel::test
