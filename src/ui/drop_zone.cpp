/*
 * Covers the free area with one invisible button and paints the visible zone on top through the
 * draw list: fill, dashed border, glyph and two lines of text. The dashes and colours are worked
 * out from plain values by separate functions, and the drawing function combines them with the
 * button's hover state. A click is only reported; acting on it is left to the caller.
 */
#include "ui/drop_zone.h"

#include <algorithm>
#include <cmath>

#include "ui/look/styled_text.h"
#include "ui/look/theme.h"

namespace vantrel {

namespace {

constexpr float DASH_LENGTH = 10.0f;
constexpr float DASH_PERIOD = 17.0f;
constexpr float SHORTEST_DASHED_EDGE = 0.1f;

void add_dashed_edge(std::vector<LineSegment>& dashes, ImVec2 from, ImVec2 to) {
    const ImVec2 delta(to.x - from.x, to.y - from.y);
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // Also protects the division below, which has no direction to give for an edge of length zero.
    if (length < SHORTEST_DASHED_EDGE) return;
    const ImVec2 unit(delta.x / length, delta.y / length);
    // An edge of 40 gets dashes at 0 to 10, 17 to 27 and 34 to 40. Each edge starts afresh, so the
    // pattern does not carry on round a corner.
    for (float start = 0.0f; start < length; start += DASH_PERIOD) {
        const float end = std::min(start + DASH_LENGTH, length);
        dashes.push_back({ImVec2(from.x + unit.x * start, from.y + unit.y * start),
                          ImVec2(from.x + unit.x * end, from.y + unit.y * end)});
    }
}

}  // namespace

std::vector<LineSegment> dashed_outline(const ImRect& rect) {
    std::vector<LineSegment> dashes;
    const ImVec2 top_right(rect.Max.x, rect.Min.y);
    const ImVec2 bottom_left(rect.Min.x, rect.Max.y);
    add_dashed_edge(dashes, rect.Min, top_right);
    add_dashed_edge(dashes, top_right, rect.Max);
    add_dashed_edge(dashes, rect.Max, bottom_left);
    add_dashed_edge(dashes, bottom_left, rect.Min);
    return dashes;
}

DropZoneLook drop_zone_look(bool hovered, bool files_dragged_over) {
    if (files_dragged_over) return {.fill = IM_COL32(59, 130, 246, 20), .stroke = SKY_BLUE, .stroke_width = 2.0f};
    return {.fill = white(hovered ? 6 : 3), .stroke = HAIRLINE, .stroke_width = 1.5f};
}

bool draw_drop_zone(bool files_dragged_over) {
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::GetContentRegionAvail();
    // ImGui asserts on an invisible button with a zero side, so the button is at least one point
    // each way even when no room is left; the painted zone keeps the measured size.
    const bool clicked = ImGui::InvisibleButton("vt_drop_zone", ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f)));
    const ImRect zone(top_left, ImVec2(top_left.x + size.x, top_left.y + size.y));
    const DropZoneLook look = drop_zone_look(ImGui::IsItemHovered(), files_dragged_over);

    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    draw_list->AddRectFilled(zone.Min, zone.Max, look.fill, 16.0f);
    ImRect border = zone;
    // Half of the widest outline, 2 points, lies outside its path; moving the path in by 1 keeps
    // it within the zone.
    border.Expand(-1.0f);
    for (const auto& dash : dashed_outline(border)) draw_list->AddLine(dash.from, dash.to, look.stroke, look.stroke_width);

    const ImVec2 centre = zone.GetCenter();
    // The circle reaches from 84 to 4 points above the centre, which leaves room for the text
    // lines centred 18 and 44 below it.
    const ImVec2 glyph_centre(centre.x, centre.y - 44.0f);
    draw_list->AddCircleFilled(glyph_centre, 40.0f, white(13), 48);
    draw_text_centred(draw_list, {.size = 32.0f, .colour = BLUE}, glyph_centre, "\u2B06");
    draw_text_centred(draw_list, {.size = 20.0f, .colour = TEXT_PRIMARY}, ImVec2(centre.x, centre.y + 18.0f),
                      "Drag and Drop your Video or Image");
    draw_text_centred(draw_list, {.size = 13.5f, .colour = TEXT_SECONDARY}, ImVec2(centre.x, centre.y + 44.0f),
                      "Or click to browse local files (supports batch queue)");
    return clicked;
}

}  // namespace vantrel
