#include "ffmpeg/planning/gif_sizing.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

constexpr double MB = 1048576.0;

TEST(GifSizing, FirstFrameFromPresetAndJobRate) {
    CompressionJob job;
    EXPECT_EQ(first_gif_frame(job), (GifFrame{480, 15}));
    EXPECT_EQ(gif_pass_count(job), 1);

    job.resolution = ResolutionPreset::P720;
    job.fps = 60;
    job.target_mb = 2.0;
    EXPECT_EQ(first_gif_frame(job), (GifFrame{720, 30}));
    EXPECT_EQ(gif_pass_count(job), 5);

    job.resolution = ResolutionPreset::Custom;  // not a preset height
    job.fps = 10;
    EXPECT_EQ(first_gif_frame(job), (GifFrame{480, 10}));
}

TEST(GifSizing, NextFrameShrinksAndSlowsDown) {
    const struct {
        GifFrame frame;
        int pass;
        double target_mb;
        double output_mb;
        GifFrame expected;
    } cases[] = {
        {{480, 15}, 1, 2.0, 8.0, {216, 15}},   // 480 x 0.5 x 0.9; the rate stays after the first pass
        {{480, 15}, 2, 2.0, 8.0, {216, 12}},   // from the second pass on, 3 fps fewer
        {{480, 15}, 1, 2.0, 2.05, {427, 15}},  // barely over: the square-root estimate, 426.7 rounded
        {{144, 15}, 1, 2.0, 2.001, {128, 15}}, // the estimate 129.5 is less than 16 below: 16 below
        {{480, 15}, 1, 2.0, 200.0, {96, 15}},  // never below 96
        {{100, 7}, 4, 2.0, 3.0, {96, 6}},      // never below 6 fps
        {{100, 6}, 4, 2.0, 3.0, {96, 6}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(next_gif_frame(c.frame, c.pass, c.target_mb * MB, c.output_mb * MB), c.expected)
            << c.frame.short_side << "@" << c.frame.fps << " pass " << c.pass << " " << c.output_mb << " MB";
    }
}

TEST(GifSizing, HalfPixelEstimatesRoundAwayFromZero) {
    // 480 x sqrt(t/s) x 0.9 = 400.5 exactly when t/s = (400.5/432)^2.
    const double ratio = (400.5 / 432.0) * (400.5 / 432.0);
    EXPECT_EQ(next_gif_frame({480, 15}, 1, ratio * MB, MB).short_side, 401u);
}

}  // namespace
}  // namespace vantrel
