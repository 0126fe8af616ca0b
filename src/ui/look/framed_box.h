// A box drawn under contents laid out inside it: the fill, outline and corners
// the view gives, sized to what was laid out. The box is drawn after its
// contents are known, on a draw-list channel beneath them, so boxes do not
// nest.
#pragma once

#include <imgui.h>

namespace vantrel {

struct BoxLook {
    ImU32 fill = 0;
    ImU32 stroke = 0;  // 0: no outline
    float rounding = 0.0f;
    ImVec2 margin{};  // between the box's edges and its contents
};

// Lay the contents out while this lives; afterwards the cursor stands below
// the box, which is `width` wide (0: as wide as the contents) and as tall as
// the contents.
class FramedBox {
public:
    explicit FramedBox(const BoxLook& look, float width = 0.0f);
    ~FramedBox();
    FramedBox(const FramedBox&) = delete;
    FramedBox& operator=(const FramedBox&) = delete;

private:
    BoxLook look_;
    float width_;
    ImVec2 top_left_;
};

}  // namespace vantrel
