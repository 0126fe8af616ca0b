// The time left of a running pass: the estimate at the pace kept so far, its
// clock text, and the pace measured afresh for every pass.
#include "job_control/time_left.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

TEST(TimeLeft, EstimateAtTheSamePace) {
    EXPECT_EQ(estimate_seconds_left(0.0f, 5.0), std::nullopt);
    EXPECT_EQ(estimate_seconds_left(0.01f, 5.0), std::nullopt) << "too early to judge";
    EXPECT_EQ(estimate_seconds_left(0.5f, 0.0), std::nullopt);
    EXPECT_DOUBLE_EQ(*estimate_seconds_left(0.25f, 10.0), 30.0);
    EXPECT_DOUBLE_EQ(*estimate_seconds_left(1.0f, 10.0), 0.0);
}

TEST(TimeLeft, ClockText) {
    EXPECT_EQ(clock_text(0.0), "0:00");
    EXPECT_EQ(clock_text(42.4), "0:42");
    EXPECT_EQ(clock_text(59.6), "1:00");
    EXPECT_EQ(clock_text(3599.0), "59:59");
    EXPECT_EQ(clock_text(3723.0), "1:02:03");
    EXPECT_EQ(clock_text(-4.0), "0:00");
}

TEST(TimeLeft, EachPassIsTimedFromItsOwnFirstMessage) {
    const PassTimeLeft::Clock::time_point start{};
    PassTimeLeft time_left;
    EXPECT_EQ(time_left.update(0.0f, "Analyzing (Pass 1/2)...", start), std::nullopt);
    EXPECT_EQ(time_left.update(0.01f, "Analyzing (Pass 1/2)...", start + 1s), std::nullopt) << "too early";
    EXPECT_DOUBLE_EQ(*time_left.update(0.5f, "Analyzing (Pass 1/2)...", start + 10s), 10.0);

    // The second pass starts from 0 under its own status: its pace counts
    // from its first message, not from the job's start.
    EXPECT_EQ(time_left.update(0.0f, "Encoding (Pass 2/2)...", start + 20s), std::nullopt);
    EXPECT_DOUBLE_EQ(*time_left.update(0.25f, "Encoding (Pass 2/2)...", start + 24s), 12.0);
    EXPECT_DOUBLE_EQ(*time_left.update(0.5f, "Encoding (Pass 2/2)...", start + 28s), 8.0);
}

}  // namespace
}  // namespace vantrel
