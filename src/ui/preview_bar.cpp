/*
 * Paints a dark bar over the top of the picture with the cropped frame size and, when the crop
 * tool is visible, a button that toggles the crop lock. A running x places the parts from left to
 * right around one centre line. The texts go straight to the draw list and take no layout room;
 * the button is a real item, so the cursor is put back after it.
 */
#include "ui/preview_bar.h"

#include <fmt/format.h>

#include "app_state/crop_editing.h"
#include "app_state/main_app.h"
#include "app_state/settings_preview.h"
#include "app_state/transform_settings.h"
#include "ui/look/styled_button.h"
#include "ui/look/theme.h"

namespace vantrel {

namespace {

constexpr float BAR_MARGIN_X = 10.0f;
constexpr float ITEM_SPACING = 6.0f;
constexpr TextStyle DOT{.size = 9.0f, .colour = BLUE};
constexpr TextStyle SIZE_TEXT{.size = 12.0f, .colour = IM_COL32_WHITE, .weight = FontWeight::Bold};

// Both states share size, weight and padding, so only the label's length alters the button's
// width. A fill of 0 is fully transparent and lets the bar show through.
ButtonLook lock_look(bool locked) {
    return {.fill = locked ? IM_COL32(124, 58, 237, 55) : 0,
            .rounding = 6.0f,
            .text = {.size = 10.5f, .colour = locked ? rgb(0xA78BFA) : TEXT_SECONDARY},
            .text_padding = 6.0f};
}

}  // namespace

// The bar's size is fixed and does not shrink with the picture. For a picture from 0 to 800 across
// with its top at 100, the centre is (400, 122).
ImRect preview_bar_rect(const ImRect& picture) {
    const float centre_x = (picture.Min.x + picture.Max.x) * 0.5f;
    const float centre_y = picture.Min.y + 22.0f;
    return ImRect(ImVec2(centre_x - PREVIEW_BAR_WIDTH * 0.5f, centre_y - PREVIEW_BAR_HEIGHT * 0.5f),
                  ImVec2(centre_x + PREVIEW_BAR_WIDTH * 0.5f, centre_y + PREVIEW_BAR_HEIGHT * 0.5f));
}

void draw_preview_bar(MainApp& app, const ImRect& picture) {
    const ImRect bar = preview_bar_rect(picture);
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    draw_list->AddRectFilled(bar.Min, bar.Max, IM_COL32(0, 0, 0, 180), 12.0f);
    draw_list->AddRect(bar.Min, bar.Max, HAIRLINE, 12.0f, 0, 1.0f);

    FrameSize size = shown_cropped_size(app);
    // The numbers describe the picture as turned: 1920 by 1080 reads 1080 × 1920 once the sides
    // swap.
    if (rotation_swaps_sides(shown_rotation(app))) std::swap(size.width, size.height);
    const float centre_y = bar.GetCenter().y;
    float x = bar.Min.x + BAR_MARGIN_X;
    const ImVec2 dot_size = text_size(DOT, "\u25CF");
    // The text is placed by its centre, so adding half its width puts its left edge at x.
    draw_text_centred(draw_list, DOT, ImVec2(x + dot_size.x * 0.5f, centre_y), "\u25CF");
    x += dot_size.x + ITEM_SPACING;
    const std::string size_text = fmt::format("{} \u00D7 {}", size.width, size.height);
    const ImVec2 text_extent = text_size(SIZE_TEXT, size_text);
    draw_text_centred(draw_list, SIZE_TEXT, ImVec2(x + text_extent.x * 0.5f, centre_y), size_text);
    x += text_extent.x + ITEM_SPACING;
    // Without the crop tool the bar keeps its full width and the right part stays empty.
    if (!app.interface_settings.visible.crop_tool) return;

    // The half point centres the 1-point line on its slot from x to x + 1, which the next step
    // skips.
    draw_list->AddLine(ImVec2(x + 0.5f, centre_y - 8.0f), ImVec2(x + 0.5f, centre_y + 8.0f), white(40), 1.0f);
    x += 1.0f + ITEM_SPACING;
    const bool locked = app.settings.crop_aspect != CropAspect::Free;
    const char* text = locked ? "\U0001F512 LOCKED##vt_crop_lock" : "FREE##vt_crop_lock";
    const ButtonLook look = lock_look(locked);
    const ImVec2 button = styled_button_size(text, look);
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(x, centre_y - button.y * 0.5f));
    // Label and look were chosen before the click, so the button shows the earlier state for the
    // rest of this frame.
    if (styled_button(text, look)) toggle_crop_lock(app);
    ImGui::SetCursorScreenPos(cursor);
}

}  // namespace vantrel
