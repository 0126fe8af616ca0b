/*
 * Checks how a whole job becomes the plan for a video pass: which encoder runs, whether it runs in
 * two passes and, with a target size, the bitrates and the quality reduction. The tests start from
 * the same kind of clip and change only what they are about. Bitrates and reduction are present
 * only with a target, so the tests that read them rely on the one clip_job sets. The rest covers
 * the planned frame rate, the pass count and the check that refuses a target.
 */
#include "ffmpeg/planning/video_pass_plan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// A 720p clip at 30 fps with sound and a 10 MB target. The end is set together with the probed
// duration, so that the job covers the whole clip.
CompressionJob clip_job(double seconds) {
    CompressionJob job;
    job.media.path = "/in/clip.mp4";
    job.media.duration_secs = seconds;
    job.media.fps = 30.0;
    job.media.width = 1280;
    job.media.height = 720;
    job.media.has_audio = true;
    job.end = seconds;
    job.target_mb = 10.0;
    return job;
}

// The limit is 1800 s inclusive and applies to the length after the speed change: 1000 s at speed
// 0.5 plays for 2000 s and gets a single pass.
TEST(PlanVideoPass, TwoPassOnlyForSoftwareX26xAndLibvpxWithTargetUpToHalfAnHour) {
    HardwareEncoders nvenc;
    // The same two hardware encoders are offered in all cases, so the software rows also show that
    // an available one is left alone unless hardware is asked for.
    nvenc.h264_nvenc = true;
    nvenc.vp9_qsv = true;
    const struct {
        const char* name;
        CompressionJob job;
        bool hardware;
        const char* encoder;
        bool two_pass;
    } cases[] = {
        {"x264 target", clip_job(60), false, "libx264", true},
        {"x265 target", [] { auto j = clip_job(60); j.video_codec = VideoCodec::Hevc; return j; }(), false, "libx265", true},
        {"30 min", clip_job(1800), false, "libx264", true},
        {"over 30 min", clip_job(1800.5), false, "libx264", false},
        {"slowed to over 30 min", [] { auto j = clip_job(1000); j.speed = 0.5; return j; }(), false, "libx264", false},
        {"no target", [] { auto j = clip_job(60); j.target_mb.reset(); return j; }(), false, "libx264", false},
        {"hardware", clip_job(60), true, "h264_nvenc", false},
        {"vp9", [] { auto j = clip_job(60); j.output_format = OutputFormat::WebM; return j; }(), false, "libvpx-vp9", true},
        {"vp8", [] { auto j = clip_job(60); j.video_codec = VideoCodec::Vp8; return j; }(), false, "libvpx", true},
        {"vp9 over 30 min", [] { auto j = clip_job(1800.5); j.output_format = OutputFormat::WebM; return j; }(), false,
         "libvpx-vp9", false},
        {"vp9 hardware", [] { auto j = clip_job(60); j.video_codec = VideoCodec::Vp9; return j; }(), true, "vp9_qsv",
         false},
        {"av1", [] { auto j = clip_job(60); j.video_codec = VideoCodec::Av1; return j; }(), false, "libsvtav1", false},
    };
    for (const auto& c : cases) {
        const VideoPassPlan plan = plan_video_pass(c.job, nvenc, c.hardware, 1.0, false);
        EXPECT_EQ(plan.encoder.name, c.encoder) << c.name;
        EXPECT_EQ(plan.two_pass, c.two_pass) << c.name;
        EXPECT_EQ(plan.bitrates.has_value(), c.job.target_mb.has_value()) << c.name;
        EXPECT_EQ(plan.reduction.has_value(), c.job.target_mb.has_value()) << c.name;
    }
}

TEST(PlanVideoPass, MultiplierShrinksTheBudget) {
    const CompressionJob job = clip_job(60);
    const VideoPassPlan full = plan_video_pass(job, {}, false, 1.0, false);
    const VideoPassPlan smaller = plan_video_pass(job, {}, false, 0.5, false);
    // 10 MB over 60 s: 1314 kbps less 128 of audio; half of it: 657 less 128.
    EXPECT_EQ(full.bitrates->video_kbps, 1186u);
    EXPECT_EQ(smaller.bitrates->video_kbps, 529u);
    // 28 % of 657 is 184, still above 128, so halving the budget takes nothing from the audio and
    // the video bears the whole cut.
    EXPECT_EQ(smaller.bitrates->audio_kbps, 128u);
}

// The last argument drops the sound although the clip has some, and its share goes to the video:
// 1186 + 128 = 1314.
TEST(PlanVideoPass, SuppressedAudioLeavesTheWholeBudgetToVideo) {
    const VideoPassPlan plan = plan_video_pass(clip_job(60), {}, false, 1.0, true);
    EXPECT_TRUE(plan.bitrates->no_audio);
    EXPECT_EQ(plan.bitrates->video_kbps, 1314u);
}

TEST(PlanVideoPass, ReductionUsesProbedSizeAndLocks) {
    CompressionJob job = clip_job(600);
    job.target_mb = 5.0;  // about 66 kbps of video: far too little for 720p
    VideoPassPlan plan = plan_video_pass(job, {}, false, 1.0, false);
    EXPECT_TRUE(plan.reduction->scale);
    EXPECT_LT(plan.reduction->short_side, 720u);

    job.resolution = ResolutionPreset::P720;  // locked: only the frame rate may go
    job.fps.reset();
    plan = plan_video_pass(job, {}, false, 1.0, false);
    EXPECT_FALSE(plan.reduction->scale);

    job.fps = 30;  // both locked: nothing to give up
    plan = plan_video_pass(job, {}, false, 1.0, false);
    // The target still yields a reduction, so the optional is set; with both locks it merely holds
    // the default values.
    EXPECT_EQ(*plan.reduction, QualityReduction{});
}

TEST(PlannedFps, JobRateElseProbed) {
    CompressionJob job = clip_job(60);
    EXPECT_DOUBLE_EQ(planned_fps(job), 30.0);
    job.fps = 12;
    EXPECT_DOUBLE_EQ(planned_fps(job), 12.0);
}

TEST(VideoPassCount, ThreeWithTargetElseOne) {
    CompressionJob job = clip_job(60);
    EXPECT_EQ(video_pass_count(job), 3);
    job.target_mb.reset();
    EXPECT_EQ(video_pass_count(job), 1);
}

TEST(CheckJobTarget, RefusesTargetsALockedResolutionCannotReach) {
    CompressionJob job = clip_job(600);
    job.media.width = 1920;
    job.media.height = 1080;
    job.resolution = ResolutionPreset::P1080;
    job.target_mb = 1.0;
    const auto refused = check_job_target(job, false);
    ASSERT_TRUE(refused);
    EXPECT_THAT(*refused, testing::StartsWith("Target (1.0 MB) requires at least ~"));

    job.resolution = ResolutionPreset::Unchanged;
    EXPECT_EQ(check_job_target(job, false), std::nullopt);
    // The lock comes back so that the missing target alone explains why the job passes.
    job.resolution = ResolutionPreset::P1080;
    job.target_mb.reset();
    EXPECT_EQ(check_job_target(job, false), std::nullopt);
}

}  // namespace
}  // namespace vantrel
