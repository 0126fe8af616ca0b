/*
 * Checks the numbers and texts of the progress view as plain function results, with no toolkit
 * context or frame. Out-of-range progress is treated in two ways: the arc is limited to an empty
 * or full ring, while the percentage shows the value as it came.
 */
#include "ui/progress_figures.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

void expect_point(ImVec2 actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 1e-3f);
    EXPECT_NEAR(actual.y, y, 1e-3f);
}

TEST(ProgressFiguresTest, ArcGrowsClockwiseFromTheTop) {
    // The points expected below imply a radius of 70, with y growing downwards: the top is (200,
    // 30) and the right side (270, 100).
    const ImVec2 centre(200.0f, 100.0f);
    EXPECT_TRUE(progress_arc(centre, 0.0f).empty());
    EXPECT_TRUE(progress_arc(centre, -0.5f).empty());
    // 2π × p ≤ 0.01 draws nothing; just above it does.
    EXPECT_TRUE(progress_arc(centre, 0.0015f).empty());
    // 2π × 0.002 is about 0.0126, over the limit, while 0.0015 gives 0.0094. The arc has 65
    // points, so 64 segments, for this sliver as for the half ring.
    EXPECT_EQ(progress_arc(centre, 0.002f).size(), 65u);

    // Half: from the top, past the right side, to the bottom.
    const auto half = progress_arc(centre, 0.5f);
    ASSERT_EQ(half.size(), 65u);
    expect_point(half.front(), 200.0f, 30.0f);
    // Point 32 of 64 is midway along the half ring, a quarter turn from the top.
    expect_point(half[32], 270.0f, 100.0f);
    expect_point(half.back(), 200.0f, 170.0f);

    // A quarter ends at the right side; beyond 1 the ring is full.
    expect_point(progress_arc(centre, 0.25f).back(), 270.0f, 100.0f);
    const auto full = progress_arc(centre, 1.7f);
    expect_point(full.back(), 200.0f, 30.0f);
    // On the full ring a quarter turn is already reached at point 16.
    expect_point(full[16], 270.0f, 100.0f);
}

TEST(ProgressFiguresTest, PercentageShowsTheRawValue) {
    EXPECT_EQ(progress_percent_text(0.0f), "0%");
    EXPECT_EQ(progress_percent_text(0.5f), "50%");
    // 99.9 rounds to the nearest whole number, so 100% can show before the end.
    EXPECT_EQ(progress_percent_text(0.999f), "100%");
    EXPECT_EQ(progress_percent_text(1.5f), "150%");
    EXPECT_EQ(progress_percent_text(-0.1f), "-10%");
}

TEST(ProgressFiguresTest, EncoderLineNamesTheFirstH264HardwareEncoder) {
    HardwareEncoders all;
    all.h264_nvenc = all.h264_amf = all.h264_qsv = true;
    HardwareEncoders amd_intel;
    amd_intel.h264_amf = amd_intel.h264_qsv = true;
    HardwareEncoders intel;
    intel.h264_qsv = true;
    HardwareEncoders other_codecs;
    // HEVC or AV1 support alone must not count as hardware encoding here.
    other_codecs.hevc_nvenc = other_codecs.av1_qsv = true;

    EXPECT_EQ(encoder_line(true, all), "Hardware Accelerated \u00B7 NVIDIA NVENC");
    EXPECT_EQ(encoder_line(true, amd_intel), "Hardware Accelerated \u00B7 AMD AMF");
    EXPECT_EQ(encoder_line(true, intel), "Hardware Accelerated \u00B7 Intel QSV");
    EXPECT_EQ(encoder_line(true, other_codecs), "CPU Encoder");
    EXPECT_EQ(encoder_line(true, HardwareEncoders{}), "CPU Encoder");
    EXPECT_EQ(encoder_line(false, all), "CPU Encoder");
}

TEST(ProgressFiguresTest, TopGapIs22HundredthsOfTheHeightAtLeast24RoundedTo32nds) {
    // 0.22 × 758 is 166.76; times 32 that is 5336.32, rounded to 5336, and divided by 32 again
    // 166.75.
    EXPECT_FLOAT_EQ(progress_top_gap(758.0f), 166.75f);  // 166.76 rounded
    // 0.22 × 100 is only 22, so the minimum applies.
    EXPECT_FLOAT_EQ(progress_top_gap(100.0f), 24.0f);
    EXPECT_FLOAT_EQ(progress_top_gap(0.0f), 24.0f);
    EXPECT_FLOAT_EQ(progress_top_gap(500.0f), 110.0f);
}

}  // namespace
}  // namespace vantrel
