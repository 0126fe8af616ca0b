// The time left shown under the progress ring: measured from the running
// job's progress, a new estimate only when the progress moves, and nothing
// without a job or before the pass can be judged.
#include "app_state/job_time_left.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

TEST(JobTimeLeft, FollowsTheProgressOfTheRunningPass) {
    const PassTimeLeft::Clock::time_point start{};
    JobState job;
    JobTimeLeft time_left;
    follow_job_progress(time_left, job, start);
    EXPECT_EQ(time_left_text(time_left), std::nullopt) << "no job";

    job.compressing = true;
    job.status_text = "Starting FFmpeg...";
    follow_job_progress(time_left, job, start);
    job.status_text = "Encoding (libx264)...";
    follow_job_progress(time_left, job, start + 1s);
    job.progress = 0.01f;
    follow_job_progress(time_left, job, start + 2s);
    EXPECT_EQ(time_left_text(time_left), std::nullopt) << "too early to judge";

    job.progress = 0.25f;
    follow_job_progress(time_left, job, start + 11s);
    EXPECT_EQ(time_left_text(time_left), "0:30 left") << "a quarter in 10 s of this pass";
    // Frames without news keep the estimate rather than stretching it.
    follow_job_progress(time_left, job, start + 14s);
    EXPECT_EQ(time_left_text(time_left), "0:30 left");

    job.progress = 0.5f;
    follow_job_progress(time_left, job, start + 21s);
    EXPECT_EQ(time_left_text(time_left), "0:20 left");

    job.compressing = false;
    follow_job_progress(time_left, job, start + 22s);
    EXPECT_EQ(time_left_text(time_left), std::nullopt) << "the job ended";
    EXPECT_EQ(time_left.fraction, -1.0f);
}

}  // namespace
}  // namespace vantrel
