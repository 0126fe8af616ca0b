// A box drawn behind contents of any height: a fill, an optional outline and
// rounded corners, with an inner margin. Cards, notes and banners.
#pragma once

#include <functional>
#include <optional>

#include <imgui.h>

namespace vantrel {

struct BoxLook {
    ImU32 fill = 0;
    ImU32 stroke = 0;  // 0: no outline; otherwise 1 point wide
    float rounding = 0.0f;
    ImVec2 margin{};  // inside the box, left/right and top/bottom
};

// A box at the cursor for as long as this lives; the contents go in between,
// inside the margin. It is `width` points wide, or as wide as the available
// width without one, and the available width inside is the box's less its
// margins. The box's height follows the contents. Boxes do not nest (the box
// is drawn on a second layer of the window's draw list).
class FramedBox {
public:
    explicit FramedBox(const BoxLook& look, std::optional<float> width = std::nullopt);
    ~FramedBox();
    FramedBox(const FramedBox&) = delete;
    FramedBox& operator=(const FramedBox&) = delete;

private:
    BoxLook look_;
    ImVec2 top_left_;
    float width_ = 0.0f;
    float saved_region_max_x_ = 0.0f;
    float saved_work_max_x_ = 0.0f;
};

// A box `width` points wide whose `contents` get the inner width.
void framed_box(const BoxLook& look, float width, const std::function<void(float inner_width)>& contents);

}  // namespace vantrel
