/*
 * Checks the drop zone in three parts: the geometry of its dashed outline, the colours chosen for
 * its state, and its reaction to clicks. The first two call plain functions and compare their
 * results. The last draws the zone in a headless ImGui context and sends a simulated pointer
 * through it.
 */
#include "ui/drop_zone.h"

#include <gtest/gtest.h>

#include "ui/look/theme.h"
#include "headless_ui.h"

namespace vantrel {
namespace {

void expect_segment(const LineSegment& actual, ImVec2 from, ImVec2 to) {
    EXPECT_NEAR(actual.from.x, from.x, 1e-4f);
    EXPECT_NEAR(actual.from.y, from.y, 1e-4f);
    EXPECT_NEAR(actual.to.x, to.x, 1e-4f);
    EXPECT_NEAR(actual.to.y, to.y, 1e-4f);
}

TEST(DropZoneTest, DashesRepeatEvery17PointsAndStopAtEachCorner) {
    // The pattern is 10 points drawn and 7 left out, starting afresh at each corner. The 40-point
    // edges hold dashes at 0, 17 and 34, the 20-point edges at 0 and 17, so 3 + 2 + 3 + 2 = 10.
    const auto dashes = dashed_outline(ImRect(ImVec2(0.0f, 0.0f), ImVec2(40.0f, 20.0f)));
    ASSERT_EQ(dashes.size(), 10u);
    // Top, left to right: the last dash is cut at the corner.
    expect_segment(dashes[0], {0, 0}, {10, 0});
    expect_segment(dashes[1], {17, 0}, {27, 0});
    expect_segment(dashes[2], {34, 0}, {40, 0});
    // Right, downwards.
    expect_segment(dashes[3], {40, 0}, {40, 10});
    expect_segment(dashes[4], {40, 17}, {40, 20});
    // Bottom, right to left.
    expect_segment(dashes[5], {40, 20}, {30, 20});
    expect_segment(dashes[6], {23, 20}, {13, 20});
    expect_segment(dashes[7], {6, 20}, {0, 20});
    // Left, upwards.
    expect_segment(dashes[8], {0, 20}, {0, 10});
    expect_segment(dashes[9], {0, 3}, {0, 0});
}

TEST(DropZoneTest, EdgesShorterThanATenthOfAPointHaveNoDashes) {
    // The top and bottom are about 0.05 long and are skipped.
    const auto thin = dashed_outline(ImRect(ImVec2(5.0f, 5.0f), ImVec2(5.05f, 15.0f)));
    // Only the two 10-point sides, one dash each.
    ASSERT_EQ(thin.size(), 2u);
    expect_segment(thin[0], {5.05f, 5.0f}, {5.05f, 15.0f});
    expect_segment(thin[1], {5.0f, 15.0f}, {5.0f, 5.0f});
    EXPECT_TRUE(dashed_outline(ImRect(ImVec2(1.0f, 1.0f), ImVec2(1.0f, 1.0f))).empty());
}

TEST(DropZoneTest, BrightensUnderThePointerAndTurnsBlueUnderADrag) {
    EXPECT_EQ(drop_zone_look(false, false).fill, IM_COL32(255, 255, 255, 3));
    EXPECT_EQ(drop_zone_look(true, false).fill, IM_COL32(255, 255, 255, 6));
    EXPECT_EQ(drop_zone_look(false, false).stroke, IM_COL32(255, 255, 255, 22));
    EXPECT_FLOAT_EQ(drop_zone_look(true, false).stroke_width, 1.5f);
    // A drag of files wins over the hover.
    for (const bool hovered : {false, true}) {
        const DropZoneLook dragged = drop_zone_look(hovered, true);
        EXPECT_EQ(dragged.fill, IM_COL32(59, 130, 246, 20));
        EXPECT_EQ(dragged.stroke, IM_COL32(0x38, 0xBD, 0xF8, 255));
        EXPECT_FLOAT_EQ(dragged.stroke_width, 2.0f);
    }
}

TEST(DropZoneTest, ReportsAClickAnywhereOnTheZoneOnly) {
    test::HeadlessUi ui(ImVec2(600.0f, 400.0f));
    int clicks = 0;
    // This runs in all three frames of a click, so the counter also shows that one click is
    // reported once.
    const auto draw = [&] {
        test::in_plain_window([&] {
            ImGui::SetCursorPos(ImVec2(100.0f, 50.0f));
            ImGui::BeginChild("zone", ImVec2(300.0f, 200.0f));
            if (draw_drop_zone(false)) ++clicks;
            ImGui::EndChild();
        });
    };
    // The zone covers (100, 50) to (400, 250), and this point is its centre.
    ui.click(draw, ImVec2(250.0f, 150.0f));
    EXPECT_EQ(clicks, 1);
    // Five points inside the bottom left corner.
    ui.click(draw, ImVec2(105.0f, 245.0f));
    EXPECT_EQ(clicks, 2);
    // Outside the zone.
    ui.click(draw, ImVec2(450.0f, 150.0f));
    // Within the zone's width but 50 points below its lower edge.
    ui.click(draw, ImVec2(250.0f, 300.0f));
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace vantrel
