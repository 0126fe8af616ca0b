#include "app_state/preview_control.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(PreviewRenderer, RectanglesInPointsBecomeFramebufferPixelsFromTheBottom) {
    // 100x50 points at (10, 20) in a window 400 points high at scale 1 and 2.
    EXPECT_EQ(framebuffer_pixel_rect(10.0f, 20.0f, 110.0f, 70.0f, 1.0f, 400), (PixelRect{10, 330, 100, 50}));
    EXPECT_EQ(framebuffer_pixel_rect(10.0f, 20.0f, 110.0f, 70.0f, 2.0f, 800), (PixelRect{20, 660, 200, 100}));
    // Edges round on their own, so neighbours share an edge without gap or overlap.
    const PixelRect left = framebuffer_pixel_rect(0.0f, 0.0f, 33.3f, 10.0f, 1.5f, 100);
    const PixelRect right = framebuffer_pixel_rect(33.3f, 0.0f, 66.6f, 10.0f, 1.5f, 100);
    EXPECT_EQ(left.x + left.width, right.x);
    EXPECT_EQ(left, (PixelRect{0, 85, 50, 15}));
    // A rectangle above the window's top edge keeps its true position.
    EXPECT_EQ(framebuffer_pixel_rect(0.0f, -10.0f, 20.0f, 10.0f, 1.0f, 100), (PixelRect{0, 90, 20, 20}));
}

}  // namespace
}  // namespace vantrel
