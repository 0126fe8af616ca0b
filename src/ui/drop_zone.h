// The work column while no file is loaded: a dashed, clickable zone that
// invites the user to drop files or browse for them.
#pragma once

#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

namespace vantrel {

struct LineSegment {
    ImVec2 from;
    ImVec2 to;

    bool operator==(const LineSegment&) const = default;
};

// The dashes along `rect`'s four edges, clockwise from the top-left corner:
// on each edge a 10-point dash every 17 points from the edge's start, the
// last one cut at the edge's end; an edge shorter than 0.1 points has none.
std::vector<LineSegment> dashed_outline(const ImRect& rect);

struct DropZoneLook {
    ImU32 fill = 0;
    ImU32 stroke = 0;
    float stroke_width = 0.0f;
};

// While files are dragged over the window: a faint blue fill and a 2-point
// sky-blue outline. Otherwise white at alpha 6 under the pointer, 3 elsewhere,
// and a 1.5-point outline in white at alpha 22.
DropZoneLook drop_zone_look(bool hovered, bool files_dragged_over);

// Fills the available area at the cursor with the zone; true in the frame
// it is clicked.
bool draw_drop_zone(bool files_dragged_over);

}  // namespace vantrel
