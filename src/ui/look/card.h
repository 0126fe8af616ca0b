// The pieces of a settings section: its heading, and the boxes that hold a
// group of controls (the section card, the image loop card and the like).
// A box's contents are laid out in it, narrowed by its inner margin, and the
// box is drawn under them once their height is known.
#pragma once

#include <optional>
#include <string_view>

#include <imgui.h>

#include "ui/look/styled_text.h"
#include "ui/look/theme.h"

namespace vantrel {

struct CardLook {
    ImU32 fill = 0;
    ImU32 stroke = 0;  // 0: no outline
    float rounding = 0.0f;
    ImVec2 margin{};   // inside the box, left and right, top and bottom
};

// #0D0E14 with a hairline, corners of 12 and a margin of 12 all round.
CardLook section_card_look();

// A section's emoji-led heading, bold at 13.5 in #F8FAFC.
inline constexpr TextStyle SECTION_HEADING_STYLE{.size = 13.5f, .colour = TEXT_PRIMARY, .weight = FontWeight::Bold};
// The gap between a section's heading and its card.
inline constexpr float SECTION_HEADING_GAP = 8.0f;

// The heading, then its gap.
void section_heading(std::string_view text);

// A card at the cursor, for as long as this lives; the contents go in
// between. It is `width` points wide, or as wide as the available width
// without one. The available width inside is the card's less its margins.
// Cards do not nest.
class Card {
public:
    explicit Card(const CardLook& look, std::optional<float> width = std::nullopt);
    ~Card();
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

private:
    CardLook look_;
    ImVec2 top_left_;
    float width_ = 0.0f;
    float saved_region_max_x_ = 0.0f;
    float saved_work_max_x_ = 0.0f;
};

}  // namespace vantrel
