/*
 * Checks how long a job's output runs. The trim range is limited by the probed duration, the cuts
 * come off, and the speed then divides what is kept; still images use their loop length instead.
 * Each stage has its own limits.
 */
#include "ffmpeg/planning/job_lengths.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

CompressionJob video_job(double start, double end, double duration) {
    CompressionJob job;
    job.start = start;
    job.end = end;
    job.media.duration_secs = duration;
    return job;
}

TEST(JobLengths, CutTotalIgnoresEmptyAndInvertedSegments) {
    // Only the first two segments count, 2.5 + 1.0. The inverted one adds nothing; taken as −6 it
    // would eat into the others.
    const std::vector<CutSegment> cuts = {{1, 10.0, 12.5}, {2, 30.0, 31.0}, {3, 5.0, 5.0}, {4, 9.0, 3.0}};
    EXPECT_DOUBLE_EQ(cut_total(cuts), 3.5);
    EXPECT_DOUBLE_EQ(cut_total({}), 0.0);
}

TEST(JobLengths, KeptLengthIsTheTrimRangeLessCutsWithinLimits) {
    auto job = video_job(5.0, 65.0, 120.0);
    EXPECT_DOUBLE_EQ(kept_length(job), 60.0);
    job.cuts = {{1, 10.0, 12.0}, {2, 30.0, 31.0}};
    EXPECT_DOUBLE_EQ(kept_length(job), 57.0);

    // The whole 59.9 s comes off, not just the part past the 5 s start. That leaves 0.1, which is
    // raised to 0.4.
    job.cuts = {{1, 0.0, 59.9}};
    EXPECT_DOUBLE_EQ(kept_length(job), 0.4) << "never below 0.4";

    // A preview that reported a longer duration than the probe does not stretch the output.
    EXPECT_DOUBLE_EQ(kept_length(video_job(0.0, 12.0, 10.0)), 10.0);
    EXPECT_DOUBLE_EQ(kept_length(video_job(0.0, 3.0, 0.0)), 0.5) << "an unknown duration counts as 0.5";
}

TEST(JobLengths, StillImageKeepsItsLoopLengthWithinADay) {
    // The trim range of 1 s and the duration of 0 must not matter for an image.
    CompressionJob job = video_job(2.0, 3.0, 0.0);
    job.media.is_image = true;
    job.loop_seconds = 12.0;
    EXPECT_DOUBLE_EQ(kept_length(job), 12.0);
    EXPECT_DOUBLE_EQ(image_loop_length(job), 12.0);
    job.loop_seconds = 0.2;
    EXPECT_DOUBLE_EQ(kept_length(job), 1.0);
    job.loop_seconds = 1e6;
    EXPECT_DOUBLE_EQ(kept_length(job), 86400.0);
}

TEST(JobLengths, OutputLengthDividesBySpeed) {
    auto job = video_job(0.0, 60.0, 60.0);
    job.speed = 2.0;
    EXPECT_DOUBLE_EQ(output_length(job), 30.0);
    job.speed = 0.0;  // limited to 0.1
    EXPECT_DOUBLE_EQ(output_length(job), 600.0);
    job.speed = 50.0;  // limited to 10
    EXPECT_DOUBLE_EQ(output_length(job), 6.0);

    // 0.5 ÷ 10 gives 0.05, which is raised to 0.3.
    auto short_job = video_job(0.0, 0.5, 0.5);
    short_job.speed = 10.0;
    EXPECT_DOUBLE_EQ(output_length(short_job), 0.3) << "never below 0.3";
}

}  // namespace
}  // namespace vantrel
