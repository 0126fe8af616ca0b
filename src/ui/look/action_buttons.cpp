/*
 * Fills in two button looks that share one corner rounding and leave the minimum size to the
 * caller.
 */
#include "ui/look/action_buttons.h"

#include "ui/look/theme.h"

namespace vantrel {

namespace {

constexpr float ACTION_ROUNDING = 14.0f;

}  // namespace

// `enabled` picks colours only; draw_compress_actions passes the same flag to styled_button as
// well, and the two should agree.
ButtonLook main_action_look(bool enabled, ImVec2 min_size) {
    return {
        .fill = enabled ? ACCENT_VIOLET : INACTIVE_FILL,
        .rounding = ACTION_ROUNDING,
        .text = {.size = 14.5f, .colour = enabled ? IM_COL32_WHITE : TEXT_SECONDARY, .weight = FontWeight::Bold},
        .min_size = min_size,
    };
}

ButtonLook side_action_look(ImVec2 min_size) {
    return {
        .fill = INACTIVE_FILL,
        .stroke = HAIRLINE,
        .rounding = ACTION_ROUNDING,
        .text = {.size = 12.0f, .colour = TEXT_SECONDARY},
        .min_size = min_size,
    };
}

}  // namespace vantrel
