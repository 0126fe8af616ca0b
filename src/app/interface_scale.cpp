/*
 * Works out the zoom and the sizes in points from what the window reports.
 */
#include "app/interface_scale.h"

#include <cmath>

#include "settings/ui_settings.h"

namespace vantrel {

ViewTransform view_transform(ImVec2 window_size, ImVec2 framebuffer_size, float content_scale, float ui_scale) {
    // A zero, negative or non-finite scale counts as 1, as it goes into the divisor below.
    const float desktop_scale = std::isfinite(content_scale) && content_scale > 0.0f ? content_scale : 1.0f;
    ViewTransform transform;
    transform.pixels_per_point = desktop_scale * clamp_ui_scale(ui_scale);
    transform.display_size = ImVec2(framebuffer_size.x / transform.pixels_per_point,
                                    framebuffer_size.y / transform.pixels_per_point);
    // With 1600 pixels across 800 units at 2 pixels per point, one unit is 1 point. A window of
    // size zero counts as one pixel per unit, which avoids dividing by zero.
    const auto per_unit = [&](float pixels, float units) {
        return units > 0.0f ? pixels / units / transform.pixels_per_point : 1.0f / transform.pixels_per_point;
    };
    transform.points_per_screen_unit =
        ImVec2(per_unit(framebuffer_size.x, window_size.x), per_unit(framebuffer_size.y, window_size.y));
    return transform;
}

bool zoom_changed(float built, float wanted) { return std::abs(built - wanted) > 0.005f; }

}  // namespace vantrel
