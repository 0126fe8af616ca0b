#include "app/settings_window_size.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(SettingsWindowSize, FullSizeWindowReachesTheUpperLimits) {
    // 964 x 836 before clamping.
    const ImVec2 size = settings_window_size({1400, 900});
    EXPECT_FLOAT_EQ(size.x, 600.0f);
    EXPECT_FLOAT_EQ(size.y, 620.0f);
}

TEST(SettingsWindowSize, SmallestWindowAtTheLargestScale) {
    // 733 x 467 points: the settings column is about 323 wide.
    const ImVec2 size = settings_window_size({733, 467});
    EXPECT_NEAR(size.x, 733 - 0.44 * 733 - 56, 0.01);
    EXPECT_NEAR(size.x, 354.5f, 0.5f);
    EXPECT_FLOAT_EQ(size.y, 403.0f);
}

TEST(SettingsWindowSize, ClampsAtBothEnds) {
    const ImVec2 tiny = settings_window_size({400, 300});
    EXPECT_FLOAT_EQ(tiny.x, 340.0f);
    EXPECT_FLOAT_EQ(tiny.y, 360.0f);
    // A wide screen caps the settings column at 380: 1000 - 380 - 56 = 564.
    const ImVec2 wide = settings_window_size({1000, 700});
    EXPECT_FLOAT_EQ(wide.x, 564.0f);
    EXPECT_FLOAT_EQ(wide.y, 620.0f);
}

}  // namespace
}  // namespace vantrel
