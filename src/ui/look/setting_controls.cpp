/*
 * Wraps the toolkit's widgets so that a panel supplies text, width and colours while fonts and
 * style overrides are set and undone here. Labels pass through to_imgui_text() on their way to the
 * toolkit. Style changes are undone before a function returns, except in the drop-down list, where
 * begin_choice_list() leaves one in force for end_choice_list() to remove. The slider overlay and
 * the grid work from the rectangle of the item just submitted, so the order of calls matters to
 * them.
 */
#include "ui/look/setting_controls.h"

#include <algorithm>
#include <cmath>

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "ui/look/pictographs.h"
#include "ui/look/theme.h"

namespace vantrel {

namespace {

// Room between the entries of a pop-up and around its separators.
const ImVec2 POPUP_ITEM_SPACING(8.0f, 4.0f);
constexpr float CHECKBOX_ROUNDING = 4.0f;

}  // namespace

bool begin_choice_list(const char* id, std::string_view shown, float width) {
    ImGui::SetNextItemWidth(width);
    // A closed list returns before anything is pushed, so end_choice_list() may be called only
    // after a true result; otherwise it would pop a style and end a combo that were never begun.
    if (!ImGui::BeginCombo(id, to_imgui_text(shown).c_str(), ImGuiComboFlags_HeightLargest)) return false;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, POPUP_ITEM_SPACING);
    return true;
}

bool choice_entry(std::string_view label, bool selected) {
    const bool clicked = ImGui::Selectable(to_imgui_text(label).c_str(), selected);
    // Opening the list starts keyboard navigation at the current choice and brings it into view.
    if (selected) ImGui::SetItemDefaultFocus();
    return clicked;
}

void choice_separator() {
    ImGui::Dummy(ImVec2(0.0f, 1.0f));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0.0f, 1.0f));
}

void end_choice_list() {
    // Popped while the pop-up is still the current window, mirroring the push made just after
    // BeginCombo.
    ImGui::PopStyleVar();
    ImGui::EndCombo();
}

bool text_box(const char* id, std::string& text, float width, const char* hint) {
    ImGui::SetNextItemWidth(width);
    // The hint stays faint because the toolkit paints it in its disabled-text colour, not in this
    // one.
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32_WHITE);
    const bool changed = hint ? ImGui::InputTextWithHint(id, hint, &text) : ImGui::InputText(id, &text);
    ImGui::PopStyleColor();
    return changed;
}

ButtonLook switch_button_look(bool selected) {
    return {.fill = selected ? ACCENT_VIOLET : 0,
            .rounding = 6.0f,
            .text = {.size = 11.0f, .colour = selected ? IM_COL32_WHITE : TEXT_SECONDARY, .weight = FontWeight::Bold}};
}

// Must directly follow the slider, since ID and rectangle are those of the last item. That
// rectangle includes a visible label, which would shift the centre.
void slider_text_over_grab(const char* text) {
    if (ImGui::TempInputIsActive(ImGui::GetItemID())) return;
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const ImVec2 size = ImGui::CalcTextSize(text);
    // Rounded down to whole points: a box from 100 to 300 with text 41 wide gives 179.5, so the
    // text starts at 179.
    const ImVec2 at(std::floor((min.x + max.x - size.x) * 0.5f), std::floor((min.y + max.y - size.y) * 0.5f));
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    const ImU32 edge = ImGui::GetColorU32(ImGuiCol_FrameBg);
    for (const ImVec2 offset : {ImVec2(-1.0f, 0.0f), ImVec2(1.0f, 0.0f), ImVec2(0.0f, -1.0f), ImVec2(0.0f, 1.0f)})
        draw_list->AddText(ImVec2(at.x + offset.x, at.y + offset.y), edge, text);
    // Drawn last, so the white lies over the four shifted copies and only their rims show as the
    // edge.
    draw_list->AddText(at, IM_COL32_WHITE, text);
}

bool styled_checkbox(const char* label, bool& value, const TextStyle& style) {
    const ScopedFont scoped(style.size, style.weight);
    ImGui::PushStyleColor(ImGuiCol_Text, style.colour);
    // The theme's corners of 7 would round these small boxes into circles,
    // which read as radio buttons.
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, CHECKBOX_ROUNDING);
    const bool clicked = ImGui::Checkbox(to_imgui_text(label).c_str(), &value);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    return clicked;
}

// Only reports the click; the caller changes the choice that `active` reflects.
bool styled_radio_button(const char* label, bool active, const TextStyle& style) {
    const ScopedFont scoped(style.size, style.weight);
    ImGui::PushStyleColor(ImGuiCol_Text, style.colour);
    const bool clicked = ImGui::RadioButton(to_imgui_text(label).c_str(), active);
    ImGui::PopStyleColor();
    return clicked;
}

void two_column_rows(int count, const std::function<float(int)>& gap_before,
                     const std::function<void(int, float)>& draw_cell) {
    const float row_width = ImGui::GetContentRegionAvail().x;
    const float column_width = row_width / 2.0f;
    // With 5 cells in 400 points, cells 0 to 3 form two rows of 200-point cells and cell 4 gets
    // all 400; gap_before sees rows 0, 1 and 2. A count of 0 draws nothing.
    for (int first = 0, row = 0; first < count; first += 2, ++row) {
        vertical_gap(gap_before(row));
        const ImVec2 row_top = ImGui::GetCursorScreenPos();
        const bool pair = first + 1 < count;
        float row_bottom = row_top.y;
        for (int column = 0; column < (pair ? 2 : 1); ++column) {
            ImGui::SetCursorScreenPos(ImVec2(row_top.x + column * column_width, row_top.y));
            // Grouping makes the cell one item, so GetItemRectMax covers everything draw_cell
            // drew.
            ImGui::BeginGroup();
            draw_cell(first + column, pair ? column_width : row_width);
            ImGui::EndGroup();
            row_bottom = std::max(row_bottom, ImGui::GetItemRectMax().y);
        }
        // One item of the whole row's size is laid from its top, so the next row clears the taller
        // cell: cells 30 and 50 high take 50, whichever came last.
        ImGui::SetCursorScreenPos(row_top);
        ImGui::Dummy(ImVec2(row_width, row_bottom - row_top.y));
    }
}

}  // namespace vantrel
