/*
 * Supplies the look shared by section cards and draws a section's heading with its fixed gap.
 */
#include "ui/look/card.h"

namespace vantrel {

void section_heading(std::string_view text) {
    text_line(SECTION_HEADING_STYLE, text);
    vertical_gap(SECTION_HEADING_GAP);
}

BoxLook section_card_look() {
    return {.fill = SECTION_CARD_FILL, .stroke = HAIRLINE, .rounding = 12.0f, .margin = ImVec2(12.0f, 12.0f)};
}

}  // namespace vantrel
