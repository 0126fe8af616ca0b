// The pieces of a settings section: its heading and the look of the card
// that holds its controls (a `FramedBox`).
#pragma once

#include <string_view>

#include <imgui.h>

#include "ui/look/framed_box.h"
#include "ui/look/styled_text.h"
#include "ui/look/theme.h"

namespace vantrel {

// #0D0E14 with a hairline, corners of 12 and a margin of 12 all round.
BoxLook section_card_look();

// A section's emoji-led heading, bold at 13.5 in #F8FAFC.
inline constexpr TextStyle SECTION_HEADING_STYLE{.size = 13.5f, .colour = TEXT_PRIMARY, .weight = FontWeight::Bold};
// The gap between a section's heading and its card.
inline constexpr float SECTION_HEADING_GAP = 8.0f;

// The heading, then its gap.
void section_heading(std::string_view text);

}  // namespace vantrel
