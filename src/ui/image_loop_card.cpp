/*
 * Draws a tinted card with a duration box and a unit list, both bound to members of
 * `CompressionSettings` through pointers to members, and reports whether it drew anything so that
 * the caller can tell.
 */
#include "ui/image_loop_card.h"

#include "app_state/main_app.h"
#include "ui/look/card.h"
#include "ui/look/theme.h"
#include "ui/setting_fields.h"

namespace vantrel {

bool draw_image_loop_card(MainApp& app) {
    // The empty optional is ruled out before `is_image` is read through it.
    if (!app.input.media || !app.input.media->is_image) return false;
    // Stays in scope until the return, so the controls below are submitted during its lifetime.
    const FramedBox card({.fill = IM_COL32(124, 58, 237, 18),
                     .stroke = IM_COL32(124, 58, 237, 80),
                     .rounding = 12.0f,
                     .margin = ImVec2(12.0f, 12.0f)});
    text_line({.size = 13.0f, .colour = rgb(0xA78BFA), .weight = FontWeight::Bold}, "Image Loop Duration");
    vertical_gap(6.0f);
    setting_text_box(app, "##vt_image_loop", &CompressionSettings::image_loop_text, 90.0f);
    ImGui::SameLine(0.0f, 6.0f);
    setting_choice_list(app, "##vt_image_loop_unit", &CompressionSettings::image_loop_unit, enum_members<LoopUnit>(),
                        140.0f);
    vertical_gap(4.0f);
    wrapped_text({.size = 10.5f, .colour = TEXT_SECONDARY}, "Generates a looping video/GIF from this image (max 24h).",
                 ImGui::GetContentRegionAvail().x);
    return true;
}

}  // namespace vantrel
