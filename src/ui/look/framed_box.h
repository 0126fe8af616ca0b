// A box drawn behind contents of any height: a fill, an optional outline and
// rounded corners, with an inner margin. Cards, notes and banners.
#pragma once

#include <functional>

#include <imgui.h>

namespace vantrel {

struct BoxLook {
    ImU32 fill = 0;
    ImU32 stroke = 0;  // 0: no outline; otherwise 1 point wide
    float rounding = 0.0f;
    ImVec2 margin{};  // inside the box, left/right and top/bottom
};

// A box `width` points wide at the cursor. `contents` is laid out inside
// the margin and gets the inner width; the box's height follows it. Boxes
// cannot be nested (the box is drawn on a second layer of the window's draw
// list).
void framed_box(const BoxLook& look, float width, const std::function<void(float inner_width)>& contents);

}  // namespace vantrel
