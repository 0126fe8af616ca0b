/*
 * Converts a rectangle in points to framebuffer pixels for OpenGL.
 */
#include "app_state/preview_control.h"

#include <cmath>

namespace vantrel {

PixelRect framebuffer_pixel_rect(float min_x, float min_y, float max_x, float max_y, float pixels_per_point,
                                 int framebuffer_height) {
    const auto pixels = [&](float points) { return static_cast<int>(std::lround(points * pixels_per_point)); };
    const int left = pixels(min_x);
    const int top = pixels(min_y);
    const int right = pixels(max_x);
    const int bottom = pixels(max_y);
    // With 1.5 pixels per point and a framebuffer 600 high, vertical points 10..50 become pixels
    // 15..75, so y is 600 - 75 = 525 and the height is 60.
    return {left, framebuffer_height - bottom, right - left, bottom - top};
}

}  // namespace vantrel
