/*
 * Draws a message in a framed box that grows with its wrapped lines: at a width of 300, the side
 * margins of 12 leave 276 for the text.
 */
#include "ui/look/red_banner.h"

#include <imgui.h>

#include "ui/look/framed_box.h"
#include "ui/look/styled_text.h"
#include "ui/look/theme.h"

namespace vantrel {

namespace {

const BoxLook BANNER_BOX{
    .fill = IM_COL32(239, 68, 68, 30),
    .stroke = RED,
    .rounding = 10.0f,
    .margin = ImVec2(12.0f, 8.0f),
};
constexpr TextStyle BANNER_TEXT{.size = 12.0f, .colour = RED};

}  // namespace

void red_banner(std::string_view text, float width) {
    framed_box(BANNER_BOX, width, [&](float inner_width) { wrapped_text(BANNER_TEXT, text, inner_width); });
}

}  // namespace vantrel
