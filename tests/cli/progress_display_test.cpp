// The pieces of the terminal display: the bar line, the time-left estimate
// and the result line.
#include "cli/progress_display.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(CliProgressDisplay, EstimateAtTheSamePace) {
    EXPECT_EQ(estimate_seconds_left(0.0f, 5.0), std::nullopt);
    EXPECT_EQ(estimate_seconds_left(0.01f, 5.0), std::nullopt) << "too early to judge";
    EXPECT_EQ(estimate_seconds_left(0.5f, 0.0), std::nullopt);
    EXPECT_DOUBLE_EQ(*estimate_seconds_left(0.25f, 10.0), 30.0);
    EXPECT_DOUBLE_EQ(*estimate_seconds_left(1.0f, 10.0), 0.0);
}

TEST(CliProgressDisplay, ClockText) {
    EXPECT_EQ(clock_text(0.0), "0:00");
    EXPECT_EQ(clock_text(42.4), "0:42");
    EXPECT_EQ(clock_text(59.6), "1:00");
    EXPECT_EQ(clock_text(3599.0), "59:59");
    EXPECT_EQ(clock_text(3723.0), "1:02:03");
    EXPECT_EQ(clock_text(-4.0), "0:00");
}

TEST(CliProgressDisplay, BarLine) {
    EXPECT_EQ(progress_bar_line("clip.mp4", 0.5f, "Encoding (libx264)...", 42.0),
              "clip.mp4 [############............]  50% Encoding (libx264)... 0:42 left");
    EXPECT_EQ(progress_bar_line("[2/3] a.mov", 0.0f, "Checking audio track for silence...", std::nullopt),
              "[2/3] a.mov [........................]   0% Checking audio track for silence... --:-- left");
    EXPECT_EQ(progress_bar_line("a", 1.7f, "x", 0.0), "a [########################] 100% x 0:00 left");
}

TEST(CliProgressDisplay, DoneText) {
    JobResult result{"/out/clip (1).mp4", std::nullopt, 4 * 1048576, 1048576, 8.25f};
    EXPECT_EQ(done_text("clip.mp4", result),
              "clip.mp4: done -> /out/clip (1).mp4 (4.0 MB -> 1.0 MB, 75% smaller, 8.2 s)");
    result.output_size_bytes = 6 * 1048576;
    result.companion_audio_path = "/out/clip (1) (audio).mp3";
    EXPECT_EQ(done_text("clip.mp4", result),
              "clip.mp4: done -> /out/clip (1).mp4 (4.0 MB -> 6.0 MB, 50% larger, 8.2 s)\n"
              "clip.mp4: audio -> /out/clip (1) (audio).mp3");
}

}  // namespace
}  // namespace vantrel
