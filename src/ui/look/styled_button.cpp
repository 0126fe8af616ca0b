/*
 * Draws a toolkit button in a given look by pushing colours and style variables around a single
 * button and popping them in the same call. Measuring and drawing share button_size(), so a layout
 * can reserve the exact size beforehand. Both select the look's font first, because the text is
 * measured in the current font.
 */
#include "ui/look/styled_button.h"

#include <algorithm>
#include <string>

#include "ui/look/pictographs.h"

namespace vantrel {

namespace {

// The size of a button showing `shown` (already toolkit text) in the
// current font.
ImVec2 button_size(const std::string& shown, const ButtonLook& look) {
    // The last argument leaves an "##id" suffix out of the width. Text 40 wide with padding of 12
    // needs 64, so a minimum of 80 would win.
    const ImVec2 text = ImGui::CalcTextSize(shown.c_str(), nullptr, true);
    return ImVec2(std::max(look.min_size.x, text.x + 2.0f * look.text_padding),
                  std::max(look.min_size.y, text.y + ImGui::GetStyle().FramePadding.y * 2.0f));
}

}  // namespace

ImU32 lightened(ImU32 colour, float amount) {
    ImVec4 value = ImGui::ColorConvertU32ToFloat4(colour);
    // Each channel covers `amount` of its distance to 1: 0.5 at 0.08 becomes 0.54. Alpha stays as
    // it is, so a fill of 0 remains invisible on hover.
    value.x += (1.0f - value.x) * amount;
    value.y += (1.0f - value.y) * amount;
    value.z += (1.0f - value.z) * amount;
    return ImGui::ColorConvertFloat4ToU32(value);
}

ImVec2 styled_button_size(std::string_view label, const ButtonLook& look) {
    const ScopedFont scoped(look.text.size, look.text.weight);
    return button_size(to_imgui_text(label), look);
}

bool styled_button(std::string_view label, const ButtonLook& look, bool enabled) {
    const std::string shown = to_imgui_text(label);
    const ScopedFont scoped(look.text.size, look.text.weight);
    const ImVec2 size = button_size(shown, look);

    ImGui::PushStyleColor(ImGuiCol_Button, look.fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, enabled ? lightened(look.fill, 0.08f) : look.fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, enabled ? lightened(look.fill, 0.16f) : look.fill);
    ImGui::PushStyleColor(ImGuiCol_Border, look.stroke);
    ImGui::PushStyleColor(ImGuiCol_Text, look.text.colour);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, look.rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, look.stroke ? 1.0f : 0.0f);
    // Must precede BeginDisabled(), which multiplies the alpha by this value.
    ImGui::PushStyleVar(ImGuiStyleVar_DisabledAlpha, 1.0f);
    ImGui::BeginDisabled(!enabled);
    const bool clicked = ImGui::Button(shown.c_str(), size);
    ImGui::EndDisabled();
    // These counts have to match the pushes above.
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(5);
    return clicked && enabled;
}

}  // namespace vantrel
