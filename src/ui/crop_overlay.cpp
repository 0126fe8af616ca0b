/*
 * Converts the pending crop, held as fractions of the picture, to screen points for drawing, and
 * feeds the pointer to the crop drag. The input function asks about ImGui's last item, so it
 * depends on being called before another item is submitted. The drawing function only adds shapes
 * to the window's draw list, where later shapes cover earlier ones, and takes no room in the
 * layout.
 */
#include "ui/crop_overlay.h"

#include <fmt/format.h>

#include "app_state/crop_editing.h"
#include "app_state/main_app.h"
#include "ui/look/styled_text.h"
#include "ui/look/theme.h"

namespace vantrel {

namespace {

constexpr ImU32 OUTSIDE_FILL = IM_COL32(0, 0, 0, 145);
constexpr float HANDLE_RADIUS = 9.0f;
const ImVec2 SIZE_BOX(116.0f, 24.0f);

Rect as_rect(const ImRect& rect) { return {rect.Min.x, rect.Min.y, rect.Max.x, rect.Max.y}; }

// The crop rectangle on screen.
ImRect on_screen(const CropRect& crop, const ImRect& picture) {
    // An empty picture counts as one point wide and high. With a picture from x 100 to 500, crop.x
    // 0.25 and crop.w 0.5 give a rectangle from 200 to 400.
    const float width = std::max(picture.GetWidth(), 1.0f);
    const float height = std::max(picture.GetHeight(), 1.0f);
    const ImVec2 min(picture.Min.x + crop.x * width, picture.Min.y + crop.y * height);
    return ImRect(min, ImVec2(min.x + crop.w * width, min.y + crop.h * height));
}

}  // namespace

void handle_crop_overlay_input(MainApp& app, const ImRect& picture) {
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    // In the frame of the press both conditions hold, so the drag is started and continued at the
    // same point. In frames without a held press the end call runs, also when no drag was under
    // way.
    if (ImGui::IsItemActivated()) start_crop_drag(app, as_rect(picture), pointer.x, pointer.y);
    if (ImGui::IsItemActive())
        continue_crop_drag(app, as_rect(picture), pointer.x, pointer.y);
    else
        end_crop_drag(app);
}

void draw_crop_overlay(const MainApp& app, const ImRect& picture) {
    const ImRect crop = on_screen(app.panels.crop.pending, picture);
    ImDrawList* draw_list = ImGui::GetWindowDrawList();

    // The frame around the rectangle: above, below, left and right of it.
    draw_list->AddRectFilled(picture.Min, ImVec2(picture.Max.x, crop.Min.y), OUTSIDE_FILL);
    draw_list->AddRectFilled(ImVec2(picture.Min.x, crop.Max.y), picture.Max, OUTSIDE_FILL);
    // The side pieces cover only the crop's height. Drawn over the full height they would overlap
    // the pieces above and below, and the translucent fill would darken the corners twice.
    draw_list->AddRectFilled(ImVec2(picture.Min.x, crop.Min.y), ImVec2(crop.Min.x, crop.Max.y), OUTSIDE_FILL);
    draw_list->AddRectFilled(ImVec2(crop.Max.x, crop.Min.y), ImVec2(picture.Max.x, crop.Max.y), OUTSIDE_FILL);

    for (const float third : {1.0f / 3.0f, 2.0f / 3.0f}) {
        const float x = crop.Min.x + crop.GetWidth() * third;
        const float y = crop.Min.y + crop.GetHeight() * third;
        draw_list->AddLine(ImVec2(x, crop.Min.y), ImVec2(x, crop.Max.y), white(55), 1.0f);
        draw_list->AddLine(ImVec2(crop.Min.x, y), ImVec2(crop.Max.x, y), white(55), 1.0f);
    }
    draw_list->AddRect(crop.Min, crop.Max, IM_COL32_WHITE, 0.0f, 0, 2.5f);
    // The handles follow the outline so that their discs cover its corners.
    for (const ImVec2 corner : {crop.Min, ImVec2(crop.Max.x, crop.Min.y), ImVec2(crop.Min.x, crop.Max.y), crop.Max}) {
        draw_list->AddCircleFilled(corner, HANDLE_RADIUS, IM_COL32_WHITE);
        draw_list->AddCircle(corner, HANDLE_RADIUS, ACCENT_VIOLET, 0, 3.0f);
    }

    const ImVec2 centre = crop.GetCenter();
    draw_list->AddRectFilled(ImVec2(centre.x - SIZE_BOX.x * 0.5f, centre.y - SIZE_BOX.y * 0.5f),
                             ImVec2(centre.x + SIZE_BOX.x * 0.5f, centre.y + SIZE_BOX.y * 0.5f),
                             IM_COL32(11, 12, 16, 210), 8.0f);
    // The figures come from the app state, as the rectangle's size in screen points changes with
    // the size of the preview.
    const FrameSize size = shown_cropped_size(app);
    draw_text_centred(draw_list, {.size = 12.0f, .colour = IM_COL32_WHITE}, centre,
                      fmt::format("{} \u00D7 {}", size.width, size.height));
}

}  // namespace vantrel
