// The bar over the top of the preview picture: the output frame size after
// crop and rotation and, with the crop tool, the aspect lock.
#pragma once

#include <imgui_internal.h>

namespace vantrel {

struct MainApp;

inline constexpr float PREVIEW_BAR_WIDTH = 222.0f;
inline constexpr float PREVIEW_BAR_HEIGHT = 30.0f;

// The bar's box: centred on the picture, its centre 22 points below the
// picture's top edge.
ImRect preview_bar_rect(const ImRect& picture);

// Draws the bar over `picture` without taking layout room; the cursor stays.
void draw_preview_bar(MainApp& app, const ImRect& picture);

}  // namespace vantrel
