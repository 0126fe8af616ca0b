#include "ui/column_layout.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

struct SplitCase {
    float width;
    float height;
    ColumnSplit expected;
};

TEST(ColumnLayoutTest, SplitsTheWidthBetweenWorkAndSettingsColumns) {
    const SplitCase cases[] = {
        // The window at its first size: 1400 less the margins, below the header.
        {1352.0f, 798.0f, {952.0f, 380.0f, 798.0f}},
        // 0.44 of the width while it lies within 300..380.
        {800.0f, 600.0f, {428.0f, 352.0f, 600.0f}},
        // Narrow: 300 and 260 all the same, overflowing.
        {600.0f, 500.0f, {280.0f, 300.0f, 500.0f}},
        {560.0f, 500.0f, {260.0f, 300.0f, 500.0f}},
        {100.0f, 500.0f, {260.0f, 300.0f, 500.0f}},
        // Very wide: the settings column stops at 380.
        {4000.0f, 2000.0f, {3600.0f, 380.0f, 2000.0f}},
        // Never shorter than 420.
        {1352.0f, 300.0f, {952.0f, 380.0f, 420.0f}},
    };
    for (const auto& c : cases) {
        const ColumnSplit split = column_split(c.width, c.height);
        EXPECT_FLOAT_EQ(split.work_width, c.expected.work_width) << c.width;
        EXPECT_FLOAT_EQ(split.settings_width, c.expected.settings_width) << c.width;
        EXPECT_FLOAT_EQ(split.height, c.expected.height) << c.height;
    }
}

TEST(ColumnLayoutTest, ScrollAreaLeavesRoomForTheActionArea) {
    EXPECT_FLOAT_EQ(action_area_reserved_height(true, true), 250.0f);
    EXPECT_FLOAT_EQ(action_area_reserved_height(true, false), 250.0f);
    EXPECT_FLOAT_EQ(action_area_reserved_height(false, true), 240.0f);
    EXPECT_FLOAT_EQ(action_area_reserved_height(false, false), 206.0f);

    // Without messages the scroll area is 206 shorter than the column less 56.
    EXPECT_FLOAT_EQ(settings_scroll_height(798.0f, 206.0f), 536.0f);
    EXPECT_FLOAT_EQ(settings_scroll_height(798.0f, 250.0f), 492.0f);
    // Never shorter than 120.
    EXPECT_FLOAT_EQ(settings_scroll_height(420.0f, 250.0f), 120.0f);
    EXPECT_FLOAT_EQ(settings_scroll_height(382.0f, 206.0f), 120.0f);
}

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
