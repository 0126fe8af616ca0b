// The interface scale as the toolkit's zoom. The views lay out in points;
// the window reports screen units and framebuffer pixels. One point is
// `content scale × ui_scale` framebuffer pixels, so every length the views
// give, and every font (rebuilt at that pixel size), grows with the scale.
#pragma once

#include <imgui.h>

namespace vantrel {

// What the toolkit is told each frame.
struct ViewTransform {
    float pixels_per_point = 1.0f;
    ImVec2 display_size;      // the window's inside, in points
    ImVec2 points_per_screen_unit;  // for pointer positions
};

// `content_scale` is the window's pixels per point as the desktop sets it
// (the monitor's scale); `ui_scale` is clamped to 0.85..1.5 first.
ViewTransform view_transform(ImVec2 window_size, ImVec2 framebuffer_size, float content_scale, float ui_scale);

// Whether fonts built for `built` pixels per point must be rebuilt for
// `wanted`: only a change above 0.005 counts.
bool zoom_changed(float built, float wanted);

}  // namespace vantrel
