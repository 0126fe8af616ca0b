#include "ui/result_figures.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

constexpr std::uint64_t MIB = 1048576;

TEST(ResultFiguresTest, SizesInPowersOf1024) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 KB"},
        {512, "0 KB"},
        {513, "1 KB"},
        {1536, "2 KB"},
        {MIB - 1, "1024 KB"},
        {MIB, "1.00 MB"},
        {25 * MIB + MIB / 2, "25.50 MB"},
        {static_cast<std::uint64_t>(1023.99 * MIB), "1023.99 MB"},
        {1024 * MIB, "1.00 GB"},
        {5 * 1024 * MIB / 2, "2.50 GB"},
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(format_file_size(bytes), expected) << bytes;
}

TEST(ResultFiguresTest, ReductionNeverNegative) {
    EXPECT_DOUBLE_EQ(size_reduction_percent(1000, 250), 75.0);
    EXPECT_DOUBLE_EQ(size_reduction_percent(1000, 1000), 0.0);
    EXPECT_DOUBLE_EQ(size_reduction_percent(1000, 0), 100.0);
    // A file that grew shows 0; an empty input too.
    EXPECT_DOUBLE_EQ(size_reduction_percent(1000, 1500), 0.0);
    EXPECT_DOUBLE_EQ(size_reduction_percent(0, 1500), 0.0);
}

TEST(ResultFiguresTest, BadgeShowsReductionAndTimeWithOneDecimal) {
    JobResult result;
    result.input_size_bytes = 30 * MIB;
    result.output_size_bytes = 9 * MIB;
    result.encoding_seconds = 12.34f;
    EXPECT_EQ(saving_badge_text(result), "-70.0% \u00B7 12.3s");
    result.output_size_bytes = 31 * MIB;
    result.encoding_seconds = 0.96f;
    EXPECT_EQ(saving_badge_text(result), "-0.0% \u00B7 1.0s");
}

// The separate MP3 of a separated export could not be written: the view says
// so with the first line of the reason (FFmpeg's tail follows on the others).
TEST(ResultFiguresTest, MissingCompanionAudioIsSaid) {
    JobResult result;
    EXPECT_EQ(companion_warning_text(result), std::nullopt);
    result.companion_audio_path = "/out/clip (1) (audio).mp3";
    EXPECT_EQ(companion_warning_text(result), std::nullopt);
    result.companion_audio_path.reset();
    result.companion_audio_error = "FFmpeg exited with code 1\n[mp3 @ 0x1] Invalid audio stream";
    EXPECT_EQ(companion_warning_text(result), "\u26A0 The audio file was not written: FFmpeg exited with code 1");
}

}  // namespace
}  // namespace vantrel
