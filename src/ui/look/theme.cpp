#include "ui/look/theme.h"

namespace vantrel {

namespace {

ImVec4 colour(ImU32 packed) { return ImGui::ColorConvertU32ToFloat4(packed); }

}  // namespace

void apply_theme(ImGuiStyle& style) {
    ImGui::StyleColorsDark(&style);
    ImVec4* colours = style.Colors;

    // Windows and their outline: white at alpha 22. The toolkit has one
    // outline colour, so widget outlines share it.
    colours[ImGuiCol_WindowBg] = colour(rgb(0x101219));
    colours[ImGuiCol_PopupBg] = colour(rgb(0x101219));
    colours[ImGuiCol_Border] = colour(white(22));
    style.WindowBorderSize = 1.0f;
    style.PopupBorderSize = 1.0f;
    style.WindowRounding = 6.0f;

    // Faint background (striped rows) and extreme background (text fields,
    // scroll tracks).
    colours[ImGuiCol_TableRowBgAlt] = colour(rgb(0x12141C));
    colours[ImGuiCol_FrameBg] = colour(rgb(0x090A0E));
    colours[ImGuiCol_ScrollbarBg] = colour(rgb(0x090A0E));

    // Non-interactive widgets: separators carry their outline, normal text
    // their foreground.
    colours[ImGuiCol_Separator] = colour(white(20));
    colours[ImGuiCol_Text] = colour(rgb(0x94A3B8));

    // Widget states: at rest, hovered, pressed or dragged, open.
    colours[ImGuiCol_Button] = colour(INACTIVE_FILL);
    colours[ImGuiCol_ButtonHovered] = colour(rgb(0x1F222E));
    colours[ImGuiCol_ButtonActive] = colour(rgb(0x7C3AED));
    colours[ImGuiCol_FrameBgHovered] = colour(rgb(0x1F222E));
    colours[ImGuiCol_FrameBgActive] = colour(rgb(0x7C3AED));
    colours[ImGuiCol_ScrollbarGrab] = colour(INACTIVE_FILL);
    colours[ImGuiCol_ScrollbarGrabHovered] = colour(rgb(0x1F222E));
    colours[ImGuiCol_ScrollbarGrabActive] = colour(rgb(0x7C3AED));
    colours[ImGuiCol_Header] = colour(rgb(0x1A1D28));
    colours[ImGuiCol_HeaderHovered] = colour(rgb(0x1F222E));
    colours[ImGuiCol_HeaderActive] = colour(rgb(0x7C3AED));
    style.FrameBorderSize = 1.0f;
    style.FrameRounding = 7.0f;
    style.GrabRounding = 7.0f;

    colours[ImGuiCol_TextSelectedBg] = colour(rgb(0x7C3AED, 160));
}

}  // namespace vantrel
