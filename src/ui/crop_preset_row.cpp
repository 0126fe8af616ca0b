/*
 * Draws one line of buttons from the list of crop aspects, compares each with the aspect in the
 * settings to choose its look, and passes a click on to the crop editing code; the row keeps no
 * selection of its own.
 */
#include "ui/crop_preset_row.h"

#include <fmt/format.h>

#include "app_state/crop_editing.h"
#include "app_state/main_app.h"
#include "ui/look/styled_button.h"
#include "ui/look/theme.h"

namespace vantrel {

void draw_crop_preset_row(MainApp& app) {
    // Moves the caption down by the frame padding, so that it lines up with the buttons.
    ImGui::AlignTextToFramePadding();
    text_line({.size = 11.5f, .colour = TEXT_SECONDARY}, "Aspect Lock:");
    for (const CropAspect aspect : ALL_CROP_ASPECTS) {
        const bool current = aspect == app.settings.crop_aspect;
        const ButtonLook look{
            .fill = current ? ACCENT_VIOLET : INACTIVE_FILL,
            .stroke = current ? SKY_BLUE : HAIRLINE,
            .rounding = 7.0f,
            .text = {.size = 11.0f, .colour = current ? IM_COL32_WHITE : TEXT_SECONDARY},
            .text_padding = 8.0f,
        };
        ImGui::SameLine(0.0f, 5.0f);
        if (styled_button(fmt::format("{}##vt_crop_aspect", label(aspect)), look)) choose_crop_aspect(app, aspect);
    }
}

}  // namespace vantrel
