/*
 * Checks how window size, framebuffer size, desktop scale and interface scale combine into one
 * transform, and when a change of zoom counts. The cases keep one relation: pixels_per_point is
 * the desktop scale times the clamped interface scale, and display_size is the framebuffer size
 * divided by it.
 */
#include "app/interface_scale.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ViewTransform, AtScaleOneAPointIsAPixel) {
    const auto transform = view_transform({1400, 900}, {1400, 900}, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(transform.pixels_per_point, 1.0f);
    EXPECT_FLOAT_EQ(transform.display_size.x, 1400.0f);
    EXPECT_FLOAT_EQ(transform.display_size.y, 900.0f);
    EXPECT_FLOAT_EQ(transform.points_per_screen_unit.x, 1.0f);
}

TEST(ViewTransform, InterfaceScaleZoomsEveryLength) {
    // The smallest window at the largest scale leaves 733 x 467 points.
    const auto transform = view_transform({1100, 700}, {1100, 700}, 1.0f, 1.5f);
    EXPECT_FLOAT_EQ(transform.pixels_per_point, 1.5f);
    EXPECT_NEAR(transform.display_size.x, 733.33f, 0.01f);
    EXPECT_NEAR(transform.display_size.y, 466.67f, 0.01f);
    EXPECT_NEAR(transform.points_per_screen_unit.y, 1.0f / 1.5f, 1e-6f);
}

TEST(ViewTransform, InterfaceScaleIsClampedFirst) {
    // The accepted range is 0.85 to 1.5: 3.0 comes down to 1.5 and 0.5 goes up to 0.85.
    EXPECT_FLOAT_EQ(view_transform({1400, 900}, {1400, 900}, 1.0f, 3.0f).pixels_per_point, 1.5f);
    EXPECT_FLOAT_EQ(view_transform({1400, 900}, {1400, 900}, 1.0f, 0.5f).pixels_per_point, 0.85f);
}

TEST(ViewTransform, DesktopScaleWithPixelScreenUnits) {
    // A desktop at 200 %: the window is 2800 x 1800 pixels, and so are its units.
    const auto transform = view_transform({2800, 1800}, {2800, 1800}, 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(transform.pixels_per_point, 2.0f);
    EXPECT_FLOAT_EQ(transform.display_size.x, 1400.0f);
    // 1400 points across 2800 screen units: a mouse position is halved to become points.
    EXPECT_FLOAT_EQ(transform.points_per_screen_unit.x, 0.5f);
}

TEST(ViewTransform, DesktopScaleWithPointScreenUnits) {
    // Screen units already in points, the framebuffer twice as large.
    const auto transform = view_transform({1400, 900}, {2800, 1800}, 2.0f, 1.25f);
    // 2.0 x 1.25 is 2.5; 2800 / 2.5 gives 1120 points, and 1120 / 1400 gives 0.8 points per screen
    // unit.
    EXPECT_FLOAT_EQ(transform.pixels_per_point, 2.5f);
    EXPECT_FLOAT_EQ(transform.display_size.x, 1120.0f);
    EXPECT_FLOAT_EQ(transform.points_per_screen_unit.x, 0.8f);
}

TEST(ViewTransform, MinimisedWindowAndUnusableContentScale) {
    // Sizes and content scale are all zero, so plain division would give infinity or NaN; both
    // ratios must fall back to 1.
    const auto transform = view_transform({0, 0}, {0, 0}, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(transform.pixels_per_point, 1.0f);
    EXPECT_FLOAT_EQ(transform.display_size.x, 0.0f);
    EXPECT_FLOAT_EQ(transform.points_per_screen_unit.x, 1.0f);
}

TEST(ZoomChanged, OnlyAChangeAboveFiveThousandthsCounts) {
    EXPECT_FALSE(zoom_changed(1.0f, 1.0f));
    // The values lie on either side of 0.005, not on it, where float rounding would decide the
    // result.
    EXPECT_FALSE(zoom_changed(1.0f, 1.004f));
    EXPECT_TRUE(zoom_changed(1.0f, 1.006f));
    // A large step down counts too, so the size of the difference matters and not its sign.
    EXPECT_TRUE(zoom_changed(1.5f, 0.85f));
}

}  // namespace
}  // namespace vantrel
