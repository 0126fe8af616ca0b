/*
 * Checks the two steps that turn one line of FFmpeg's progress output into a fraction: reading
 * microseconds from a key=value line, then dividing them by a duration in seconds. Both steps are
 * driven by tables, with one assertion run per row, so a new case is a new row. No process is
 * started and the rows share no state.
 */
#include "ffmpeg/pipeline/ffmpeg_progress.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

struct OutTimeCase {
    std::string line;
    // Empty means the line must be rejected. Zero is a valid time, so the two results must stay
    // distinct.
    std::optional<std::int64_t> expected;
};

class ParseOutTimeUs : public testing::TestWithParam<OutTimeCase> {};

TEST_P(ParseOutTimeUs, ReadsOnlyWholeNumbersOfTheOutputTimeKey) {
    EXPECT_EQ(parse_out_time_us(GetParam().line), GetParam().expected) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseOutTimeUs,
    testing::Values(OutTimeCase{"out_time_us=1500000", 1'500'000}, OutTimeCase{"out_time_us=0", 0},
                    OutTimeCase{"out_time_us= 42 \t", 42},  // the value is trimmed
                    OutTimeCase{"out_time_us=-23220", -23'220},
                    OutTimeCase{"out_time_us=N/A", std::nullopt},  // before the first frame
                    OutTimeCase{"out_time_us=", std::nullopt}, OutTimeCase{"out_time_us=   ", std::nullopt},
                    OutTimeCase{"out_time_us=12abc", std::nullopt}, OutTimeCase{"out_time_us=1.5", std::nullopt},
                    OutTimeCase{"out_time_us=99999999999999999999", std::nullopt},  // beyond 64 bits
                    OutTimeCase{"out_time_ms=1500000", std::nullopt}, OutTimeCase{"out_time=00:00:01.5", std::nullopt},
                    OutTimeCase{" out_time_us=5", std::nullopt}, OutTimeCase{"progress=end", std::nullopt},
                    OutTimeCase{"", std::nullopt}));

struct FractionCase {
    std::int64_t out_time_us;
    double duration_secs;
    float expected;
};

class ProgressFraction : public testing::TestWithParam<FractionCase> {};

TEST_P(ProgressFraction, DividesByTheDurationWithAFloorAndStaysBelowOne) {
    const auto& c = GetParam();
    // Microseconds become seconds first: 1,500,000 us is 1.5 s, and 1.5 / 3.0 gives 0.5. The
    // comparison allows for float rounding.
    EXPECT_FLOAT_EQ(progress_fraction(c.out_time_us, c.duration_secs), c.expected)
        << c.out_time_us << " us of " << c.duration_secs << " s";
}

// Zero, negative and NaN durations all fall back to the floor: 5,000 us is 0.005 s, and 0.005 /
// 0.1 gives 0.05. An infinite duration is divided by as it stands and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Values, ProgressFraction,
    testing::Values(FractionCase{1'500'000, 3.0, 0.5f}, FractionCase{0, 3.0, 0.0f},
                    FractionCase{2'970'000, 3.0, 0.99f}, FractionCase{3'000'000, 3.0, 0.99f},
                    FractionCase{60'000'000, 3.0, 0.99f},
                    // Below 0.1 s the duration counts as 0.1 s.
                    FractionCase{5'000, 0.05, 0.05f}, FractionCase{50'000, 0.05, 0.5f},
                    FractionCase{1'000'000, 0.05, 0.99f}, FractionCase{5'000, 0.0, 0.05f},
                    FractionCase{5'000, -4.0, 0.05f},
                    FractionCase{5'000, std::numeric_limits<double>::quiet_NaN(), 0.05f},
                    FractionCase{-23'220, 3.0, 0.0f},
                    FractionCase{1'000'000, std::numeric_limits<double>::infinity(), 0.0f}));

}  // namespace
}  // namespace vantrel
