// The pieces of the terminal display: the bar line and the result line.
#include "cli/progress_display.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(CliProgressDisplay, BarLine) {
    // The bar has 24 cells, so a fraction of 0.5 fills 12 of them.
    EXPECT_EQ(progress_bar_line("clip.mp4", 0.5f, "Encoding (libx264)...", 42.0),
              "clip.mp4 [############............]  50% Encoding (libx264)... 0:42 left");
    EXPECT_EQ(progress_bar_line("[2/3] a.mov", 0.0f, "Checking audio track for silence...", std::nullopt),
              "[2/3] a.mov [........................]   0% Checking audio track for silence... --:-- left");
    // A fraction above 1 is held at 100%, so the bar can't outgrow its brackets. Zero seconds left
    // reads 0:00, while an unknown time reads --:--.
    EXPECT_EQ(progress_bar_line("a", 1.7f, "x", 0.0), "a [########################] 100% x 0:00 left");
}

TEST(CliProgressDisplay, DoneText) {
    JobResult result{"/out/clip (1).mp4", std::nullopt, 4 * 1048576, 1048576, 8.25f};
    // A megabyte is 1048576 bytes here. Going from 4 to 1 is 75% smaller; from 4 to 6, below, is
    // 50% larger.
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
