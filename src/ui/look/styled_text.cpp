/*
 * Measures and draws text in a given size, weight and colour. Text goes through to_imgui_text()
 * and is measured or drawn while a ScopedFont is alive, so that sizes agree with what appears. The
 * layout helpers at the end only move the cursor or add empty room.
 */
#include "ui/look/styled_text.h"

#include <string>

#include "ui/look/pictographs.h"

namespace vantrel {

ScopedFont::ScopedFont(float size, FontWeight weight) {
    // Before the fonts are built the toolkit's default font stands in.
    ImFont* chosen = font(size, weight);
    // Something is pushed in either case, which keeps the destructor's PopFont() balanced.
    ImGui::PushFont(chosen ? chosen : ImGui::GetFont());
}

ScopedFont::~ScopedFont() { ImGui::PopFont(); }

ImVec2 text_size(const TextStyle& style, std::string_view text) {
    const ScopedFont scoped(style.size, style.weight);
    const std::string shown = to_imgui_text(text);
    return ImGui::CalcTextSize(shown.c_str());
}

void draw_text_centred(ImDrawList* draw_list, const TextStyle& style, ImVec2 centre, std::string_view text) {
    const ScopedFont scoped(style.size, style.weight);
    const std::string shown = to_imgui_text(text);
    const ImVec2 size = ImGui::CalcTextSize(shown.c_str());
    // AddText() wants the top left corner: a centre of 100 and a width of 40 start the text at 80.
    // Drawing straight to the list leaves the layout cursor alone.
    draw_list->AddText(ImGui::GetFont(), ImGui::GetFontSize(),
                       ImVec2(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f), style.colour, shown.c_str());
}

void text_line(const TextStyle& style, std::string_view text) {
    const ScopedFont scoped(style.size, style.weight);
    const std::string shown = to_imgui_text(text);
    ImGui::PushStyleColor(ImGuiCol_Text, style.colour);
    ImGui::TextUnformatted(shown.c_str());
    ImGui::PopStyleColor();
}

void centred_text_line(const TextStyle& style, std::string_view text) {
    // The cursor is moved first, as text_line() draws wherever it stands.
    centre_next_item(text_size(style, text).x);
    text_line(style, text);
}

void wrapped_text(const TextStyle& style, std::string_view text, float wrap_width) {
    const ScopedFont scoped(style.size, style.weight);
    const std::string shown = to_imgui_text(text);
    ImGui::PushStyleColor(ImGuiCol_Text, style.colour);
    // The wrap position is an x in the window, not a width: a cursor at 20 and a width of 276 wrap
    // at 296.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap_width);
    ImGui::TextUnformatted(shown.c_str());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

void centre_next_item(float width) {
    const float free = ImGui::GetContentRegionAvail().x - width;
    // An item 60 wide in 200 moves right by 70; one wider than the room stays at the left edge.
    if (free > 0.0f) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + free * 0.5f);
}

void vertical_gap(float points) {
    // A gap of zero must add no item, since even an empty one brings the style's item spacing with
    // it.
    if (points > 0.0f) ImGui::Dummy(ImVec2(0.0f, points));
}

}  // namespace vantrel
