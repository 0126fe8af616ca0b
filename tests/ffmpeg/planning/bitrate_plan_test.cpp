/*
 * Checks the arithmetic that turns a target size into bitrates and decides what to give up when
 * they are too low. The path runs from container overhead, through the split between video and
 * audio, to a smaller picture or lower frame rate; further tests cover refusing a hopeless target
 * and shrinking the budget after an oversized pass. The larger suites are tables: a struct holds
 * inputs and expected result, and a TEST_P body makes one call per row. The row's name becomes
 * part of the test's name, so it must be unique within its suite and hold only letters, digits or
 * underscores.
 */
#include "ffmpeg/planning/bitrate_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vantrel {

// googletest calls this to show a QualityReduction when a comparison fails. It finds the function
// through the type's own namespace, so it must stay directly in vantrel: moved into the unnamed
// namespace below, it would no longer be found and the fields would lose their labels.
void PrintTo(const QualityReduction& r, std::ostream* out) {
    *out << "{scale " << r.scale << " short_side " << r.short_side << " limit_fps " << r.limit_fps << " fps " << r.fps
         << "}";
}

namespace {

// Audio adds 43.07 packets a second: 60 × 43.07 = 2584.2. With the 1800 video packets that makes
// 4384.2 × 10 bytes = 43 842, and the fixed 16 384 brings it to 60 226.
TEST(ContainerOverhead, CountsPacketsTimesBytesPerPacketPlusAHeader) {
    // 60 s at 30 fps with audio: (1800 + 2584.2) packets.
    EXPECT_NEAR(container_overhead("mp4", 60.0, 30.0, true), 60226.0, 1e-6);
    EXPECT_NEAR(container_overhead("mp4", 60.0, 30.0, false), 1800.0 * 10 + 16384, 1e-6);

    struct Case {
        std::string extension;
        double bytes_per_packet;
    };
    // An extension without a figure of its own, even an empty one, is charged 10 bytes a packet
    // like mp4, so an unknown container still gets an estimate.
    for (const Case& c : std::vector<Case>{{"webm", 12}, {"mkv", 12}, {"avi", 24}, {"flv", 15}, {"wmv", 14},
                                           {"mp4", 10}, {"mov", 10}, {"gif", 10}, {"ts", 10}, {"", 10}}) {
        EXPECT_NEAR(container_overhead(c.extension, 10.0, 25.0, false), 250.0 * c.bytes_per_packet + 16384, 1e-6)
            << c.extension;
    }
}

TEST(ContainerOverhead, ClampsTheFrameRateTo1Through240) {
    // A rate of 0.2 counts as 1, giving 10 packets in 10 s and 16 484 bytes; below, 500 counts as
    // 240, giving 2400 packets and 40 384 bytes.
    EXPECT_NEAR(container_overhead("mp4", 10.0, 0.2, false), 10.0 * 1 * 10 + 16384, 1e-6);
    EXPECT_NEAR(container_overhead("mp4", 10.0, 500.0, false), 10.0 * 240 * 10 + 16384, 1e-6);
}

// One row of the budget table: the request first, then the three bitrates expected from it. The
// rows are filled by position, so a field added or moved here shifts the values in the table
// below.
struct PlanCase {
    std::string name;
    double target_mb;
    double duration;
    bool has_audio;
    bool audio_suppressed;
    std::string extension;
    // Caps the video at 1.1 times this rate, but only above 50: 51 gives 56.1 and so 56, 1000
    // gives 1100, while 50 and 0 leave the video uncapped.
    double source_kbps;
    // Empty leaves the choice to the ladder. A given value is brought into 1 to 320 and then kept,
    // even where it exceeds the total, as 320 does against 4.271.
    std::optional<std::uint32_t> audio_choice;
    std::optional<std::uint32_t> manual_kbps;
    double total_kbps;
    // Without a cap or a manual rate this is what audio leaves of the total, rounded down and at
    // least 12: 3285.538 − 128 gives 3157, while 4.271 − 6 gives 12. For tiny targets video and
    // audio together can therefore exceed the total.
    std::uint32_t video_kbps;
    std::uint32_t audio_kbps;
};

class PlanBitrates : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanBitrates, SplitsTheBudget) {
    const PlanCase& c = GetParam();
    const BitratePlan plan = plan_bitrates({.target_mb = c.target_mb,
                                            .duration_secs = c.duration,
                                            .fps = 30.0,
                                            .extension = c.extension,
                                            .has_audio = c.has_audio,
                                            .audio_suppressed = c.audio_suppressed},
                                           {c.source_kbps, c.audio_choice, c.manual_kbps});
    // The total is the budget before audio is taken off, so an audio choice or a manual video rate
    // leaves it unchanged. The tolerance matches the three decimals in the table.
    EXPECT_NEAR(plan.total_kbps, c.total_kbps, 1e-3);
    EXPECT_EQ(plan.video_kbps, c.video_kbps);
    EXPECT_EQ(plan.audio_kbps, c.audio_kbps);
    EXPECT_EQ(plan.no_audio, !c.has_audio || c.audio_suppressed);
}

// Totals: target × 1048576 × efficiency, less the container overhead where it
// applies, × 8 ÷ (duration × 1000).
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanBitrates,
    testing::Values(
        // 24 641 536 bytes; overhead 60 226 is under 5 % and ignored for a minute.
        PlanCase{"OneMinuteWithAudio", 25, 60, true, false, "mp4", 0, {}, {}, 3285.538, 3157, 128},
        PlanCase{"CappedAtSourceBitrate", 25, 60, true, false, "mp4", 1000, {}, {}, 3285.538, 1100, 128},
        PlanCase{"SourceAt50IsNotACap", 25, 60, true, false, "mp4", 50, {}, {}, 3285.538, 3157, 128},
        PlanCase{"SourceAt51Caps", 25, 60, true, false, "mp4", 51, {}, {}, 3285.538, 56, 128},
        // D > 90 s: the overhead (104 068 bytes) comes off the budget.
        PlanCase{"OverheadSubtractedPast90s", 25, 120, true, false, "mp4", 0, {}, {}, 1635.831, 1507, 128},
        PlanCase{"AviPacketsCostMore", 25, 120, true, false, "avi", 0, {}, {}, 1627.647, 1499, 128},
        PlanCase{"NoAudioTrack", 25, 120, false, false, "mp4", 0, {}, {}, 1639.277, 1639, 0},
        PlanCase{"AudioSuppressed", 25, 120, true, true, "mp4", 0, {}, {}, 1639.277, 1639, 0},
        PlanCase{"FiveMinutesStillAt94Percent", 25, 300, true, false, "mp4", 0, {}, {}, 650.825, 522, 128},
        PlanCase{"TenMinutesAt91Percent", 100, 600, true, false, "mp4", 0, {}, {}, 1266.208, 1138, 128},
        PlanCase{"ThirtyMinutesStillAt91Percent", 25, 1800, true, false, "mp4", 0, {}, {}, 100.104, 76, 24},
        PlanCase{"FortyMinutesAt88Percent", 100, 2400, true, false, "mp4", 0, {}, {}, 301.682, 237, 64},
        // A short clip whose overhead exceeds 5 % of the budget.
        PlanCase{"LargeOverheadOnShortClip", 0.5, 60, true, false, "mp4", 0, {}, {}, 57.681, 41, 16},
        // Budget − overhead is below 65 % of the budget: 65 % is kept.
        PlanCase{"KeepsAtLeast65Percent", 0.1, 60, true, false, "mp4", 0, {}, {}, 8.542, 12, 6},
        PlanCase{"TinyTargetGetsSixKbpsAudio", 0.05, 60, true, false, "mp4", 0, {}, {}, 4.271, 12, 6},
        PlanCase{"VideoNeverBelow12WithoutAudio", 0.01, 60, false, false, "mp4", 0, {}, {}, 0.854, 12, 0},
        PlanCase{"DurationAtLeastHalfASecond", 1, 0.2, false, false, "mp4", 0, {}, {}, 15770.583, 15770, 0},
        PlanCase{"AudioChoiceZeroPlansOne", 25, 60, true, false, "mp4", 0, 0u, {}, 3285.538, 3284, 1},
        PlanCase{"AudioChoiceKept", 25, 60, true, false, "mp4", 0, 192u, {}, 3285.538, 3093, 192},
        PlanCase{"AudioChoiceAtMost320", 25, 60, true, false, "mp4", 0, 400u, {}, 3285.538, 2965, 320},
        PlanCase{"AudioChoiceIgnoredWhenSuppressed", 25, 60, true, true, "mp4", 0, 192u, {}, 3285.538, 3285, 0},
        PlanCase{"AudioChoiceLargerThanTotal", 0.05, 60, true, false, "mp4", 0, 320u, {}, 4.271, 12, 320},
        // A manual bitrate is taken as is: no source cap, no floor; audio still planned.
        PlanCase{"ManualBitrateWins", 25, 60, true, false, "mp4", 1000, {}, 5000u, 3285.538, 5000, 128},
        PlanCase{"ManualBitrateBelowFloor", 25, 60, true, false, "mp4", 0, {}, 10u, 3285.538, 10, 128},
        PlanCase{"ManualBitrateWithoutAudio", 25, 60, false, false, "mp4", 0, {}, 800u, 3285.538, 800, 0}),
    [](const testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

// Sweeps the target in steps of 5 % and checks each plan from both sides: the chosen step fits
// into 28 % of the total, and the next larger one would not. With a total of 301.682 the share is
// 84.47, so 64 fits and 96 does not.
TEST(PlanBitrates, AudioLadderTakesTheLargestStepWithinA28PercentShare) {
    const std::vector<std::uint32_t> ladder = {128, 96, 64, 48, 32, 24, 16, 12, 8, 6};
    std::vector<std::uint32_t> seen;
    for (double target_mb = 0.01; target_mb < 20.0; target_mb *= 1.05) {
        const BitratePlan plan = plan_bitrates({.target_mb = target_mb,
                                                .duration_secs = 120.0,
                                                .fps = 30.0,
                                                .extension = "mp4",
                                                .has_audio = true,
                                                .audio_suppressed = false},
                                               {});
        const double share = 0.28 * plan.total_kbps;
        const auto step = std::find(ladder.begin(), ladder.end(), plan.audio_kbps);
        ASSERT_NE(step, ladder.end()) << target_mb;
        // 6 is the bottom of the ladder and is given even when the share is smaller: a total of
        // 4.271 has a share of 1.2, yet gets 6.
        if (plan.audio_kbps != 6) {
            EXPECT_GE(share, plan.audio_kbps) << target_mb;
        }
        // 128 is the first entry and has no larger neighbour; step - 1 would point before the
        // vector.
        if (step != ladder.begin()) {
            EXPECT_LT(share, *(step - 1)) << target_mb;
        }
        // Notes a step only when it changes. A rate that fell back while the target grew would add
        // an extra entry and break the comparison below.
        if (seen.empty() || seen.back() != plan.audio_kbps) seen.push_back(plan.audio_kbps);
    }
    // Growing targets walk the whole ladder upwards.
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{6, 8, 12, 16, 24, 32, 48, 64, 96, 128}));
}

struct ReductionCase {
    std::string name;
    std::uint32_t video_kbps;
    std::uint32_t width;
    std::uint32_t height;
    // Counted as at most 120: 1080p then needs 72 576 × 120 bps, about 8709 kbps, which 9000
    // covers, while 240 fps would need twice as much.
    double fps;
    // Rules out scaling, so only the rate can give way: 1500 kbps carries 1080p at 15 fps (1089
    // kbps) but not at 30 (2177 kbps).
    bool resolution_locked;
    // Keeps the rate, even at the price of a picture that still does not fit. The short side then
    // goes to 180, or stays at the source's own if that is smaller: 320 × 180 at 30 fps needs
    // about 60 kbps, yet 10 kbps is answered with 180.
    bool fps_locked;
    // {} means that nothing is reduced: the source fits, its size is unknown (0), or the locks
    // leave no reduction that would fit.
    QualityReduction expected;
};

class ReduceForBudget : public testing::TestWithParam<ReductionCase> {};

// The bits needed are width × height × rate × 0.035. With nothing locked, scaling at the source
// rate comes first, and the rate drops only when no height fits. 1280 × 720 at 30 fps needs 967
// 680 bps, so 1000 kbps keeps that height.
TEST_P(ReduceForBudget, KeepsEnoughBitsPerPixel) {
    const ReductionCase& c = GetParam();
    const QualityReduction r =
        reduce_for_budget(c.video_kbps, c.width, c.height, c.fps, c.resolution_locked, c.fps_locked);
    EXPECT_EQ(r, c.expected);
}

// A 1920×1080 frame needs 72 576 bps per frame per second at 0.035 bits per pixel.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReduceForBudget,
    testing::Values(
        ReductionCase{"ZeroWidth", 10, 0, 1080, 30, false, false, {}},
        ReductionCase{"ZeroHeight", 10, 1920, 0, 30, false, false, {}},
        ReductionCase{"SourceFits", 2200, 1920, 1080, 30, false, false, {}},
        ReductionCase{"SourceFpsCappedAt120", 9000, 1920, 1080, 240, false, false, {}},
        // 540 needs 544 320 bps, 480 needs 430 080.
        ReductionCase{"Uhd500KbpsTo480", 500, 3840, 2160, 30, false, false, {.scale = true, .short_side = 480}},
        ReductionCase{"PortraitUsesShortSide", 500, 2160, 3840, 30, false, false, {.scale = true, .short_side = 480}},
        ReductionCase{"FullHd1000KbpsTo720", 1000, 1920, 1080, 30, false, false, {.scale = true, .short_side = 720}},
        ReductionCase{"ScalingKeepsFpsEvenWhenLocked", 1000, 1920, 1080, 30, false, true,
                      {.scale = true, .short_side = 720}},
        // Locked resolution: only the frame rate may drop (15 is the first that fits).
        ReductionCase{"LockedResolutionLowersFps", 1500, 1920, 1080, 30, true, false, {.limit_fps = true, .fps = 15}},
        ReductionCase{"LockedResolutionFpsBelowSource", 500, 1920, 1080, 10, true, false,
                      {.limit_fps = true, .fps = 6}},
        ReductionCase{"LockedResolutionNothingFits", 50, 1920, 1080, 30, true, false, {}},
        ReductionCase{"BothLocked", 500, 1920, 1080, 30, true, true, {}},
        // No height below the source fits at the source rate.
        ReductionCase{"NoHeightFpsLockedScalesTo180", 10, 3840, 2160, 30, false, true,
                      {.scale = true, .short_side = 180}},
        ReductionCase{"NoHeightFpsLockedSmallSource", 10, 266, 150, 30, false, true,
                      {.scale = true, .short_side = 150}},
        ReductionCase{"NoHeightLowersFpsAndHeight", 10, 1920, 1080, 30, false, false,
                      {.scale = true, .short_side = 108, .limit_fps = true, .fps = 10}},
        ReductionCase{"NoHeightKeepsSourceHeightAtLowerFps", 15, 192, 108, 30, false, false,
                      {.limit_fps = true, .fps = 15}},
        ReductionCase{"NothingFitsScalesTo144AndFps10", 1, 1920, 1080, 30, false, false,
                      {.scale = true, .short_side = 144, .limit_fps = true, .fps = 10}},
        ReductionCase{"NothingFitsKeepsSmallerSide", 1, 160, 90, 30, false, false,
                      {.scale = true, .short_side = 90, .limit_fps = true, .fps = 10}},
        ReductionCase{"NothingFitsRoundsLowFps", 1, 1920, 1080, 2.4, false, false,
                      {.scale = true, .short_side = 144, .limit_fps = true, .fps = 2}},
        ReductionCase{"NothingFitsFpsAtLeast1", 0, 1920, 1080, 0.3, false, false,
                      {.scale = true, .short_side = 144, .limit_fps = true, .fps = 1}}),
    [](const testing::TestParamInfo<ReductionCase>& info) { return info.param.name; });

struct FeasibilityCase {
    std::string name;
    double target_mb;
    double duration;
    std::uint32_t width;
    std::uint32_t height;
    double fps;
    bool has_audio;
    bool audio_suppressed;
    std::string extension;
    bool resolution_locked;
    bool fps_locked;
    // Empty means the target is accepted. Besides a target that is large enough, that covers a job
    // with no lock, a target of 0 and a clip of 0.1 s.
    std::optional<std::string> error;
};

class CheckTargetFeasible : public testing::TestWithParam<FeasibilityCase> {};

TEST_P(CheckTargetFeasible, RefusesTargetsBelowTheLockedMinimum) {
    const FeasibilityCase& c = GetParam();
    EXPECT_EQ(check_target_feasible({.target_mb = c.target_mb,
                                     .duration_secs = c.duration,
                                     .fps = c.fps,
                                     .extension = c.extension,
                                     .has_audio = c.has_audio,
                                     .audio_suppressed = c.audio_suppressed},
                                    {c.width, c.height, c.resolution_locked, c.fps_locked}),
              c.error);
}

// The expected text word for word, so a change of wording has to be made here as well. The target
// comes as text because it is shown with one decimal (2.26 as 2.3); the minimum is the estimate
// rounded up to a whole MB: 11.43 becomes 12 and 69.21 becomes 70.
std::string too_small(const std::string& target, int minimum) {
    return "Target (" + target + " MB) requires at least ~" + std::to_string(minimum) +
           " MB at current locked Quality/FPS. Set Quality/FPS to Original or raise target.";
}

// 1080p locked, 10 minutes at 5 fps: 11.39 MB of video, 0.29 of overhead and
// 0.44 of audio: 12.12 MB, so the text asks for 13.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckTargetFeasible,
    testing::Values(
        FeasibilityCase{"LockedResolution1MbFor10Minutes", 1, 600, 1920, 1080, 30, true, false, "mp4", true, false,
                        too_small("1.0", 13)},
        FeasibilityCase{"OneDecimalInTarget", 2.26, 600, 1920, 1080, 30, true, false, "mp4", true, false,
                        too_small("2.3", 13)},
        // 0.85 × 12.12 = 10.30: 10.31 passes, 10.29 fails.
        FeasibilityCase{"JustAboveThreshold", 10.31, 600, 1920, 1080, 30, true, false, "mp4", true, false, {}},
        FeasibilityCase{"JustBelowThreshold", 10.29, 600, 1920, 1080, 30, true, false, "mp4", true, false,
                        too_small("10.3", 13)},
        // Locked 30 fps uses the job's rate: 68.34 + 0.43 + 0.44 MB.
        FeasibilityCase{"BothLocked", 10, 600, 1920, 1080, 30, true, false, "mp4", true, true, too_small("10.0", 70)},
        // Only the frame rate locked: the picture counts as at most 256 × 144;
        // at 240 fps 9.72 + 1.64 + 0.44 MB.
        FeasibilityCase{"OnlyFpsLockedUsesThumbnail", 1, 600, 1920, 1080, 240, true, false, "mp4", false, true,
                        too_small("1.0", 12)},
        FeasibilityCase{"OnlyFpsLockedPassesAboveThumbnailMinimum", 12, 600, 1920, 1080, 240, true, false, "mp4",
                        false, true, {}},
        // Without audio neither the audio packets nor the audio bits count: 11.43 MB;
        // GIF keeps the audio packets but not the bits: 11.68 MB.
        FeasibilityCase{"AudioSuppressed", 1, 600, 1920, 1080, 30, true, true, "mp4", true, false,
                        too_small("1.0", 12)},
        FeasibilityCase{"GifHasNoAudioBits", 1, 600, 1920, 1080, 30, true, false, "gif", true, false,
                        too_small("1.0", 12)},
        FeasibilityCase{"NothingLocked", 0.01, 600, 1920, 1080, 30, true, false, "mp4", false, false, {}},
        FeasibilityCase{"NoTarget", 0, 600, 1920, 1080, 30, true, false, "mp4", true, true, {}},
        FeasibilityCase{"TooShortToJudge", 0.0001, 0.1, 1920, 1080, 30, true, false, "mp4", true, true, {}}),
    [](const testing::TestParamInfo<FeasibilityCase>& info) { return info.param.name; });

TEST(NextPassMultiplier, ShrinksOnlyAfterAnOversizedPass) {
    // The target is passed in MB but the output size in bytes, so only the last argument is
    // multiplied.
    constexpr double MB = 1048576.0;
    EXPECT_DOUBLE_EQ(next_pass_multiplier(1.0, 10.0, 10.0 * MB), 1.0);
    // Half the target is left unused, yet the multiplier is not raised again.
    EXPECT_DOUBLE_EQ(next_pass_multiplier(0.8, 10.0, 5.0 * MB), 0.8);
    // 0.9 × 10 ÷ 12 = 0.75.
    EXPECT_DOUBLE_EQ(next_pass_multiplier(1.0, 10.0, 12.0 * MB), 0.75);
    // The new factor is applied on top of the previous multiplier: 0.5 × 0.75.
    EXPECT_DOUBLE_EQ(next_pass_multiplier(0.5, 10.0, 12.0 * MB), 0.375);
    // Just over the target: 0.9 × 10 ÷ 10.01, within the bounds.
    EXPECT_NEAR(next_pass_multiplier(1.0, 10.0, 10.01 * MB), 0.9 * 10.0 / 10.01, 1e-12);
    // Far over: the factor is clamped to 0.45.
    EXPECT_DOUBLE_EQ(next_pass_multiplier(1.0, 10.0, 40.0 * MB), 0.45);
    // The bound of 0.45 holds for one step, not for the product: 0.9 × 10 ÷ 40 = 0.225 is raised
    // to 0.45, and a second such pass brings the multiplier down to 0.2025.
    EXPECT_DOUBLE_EQ(next_pass_multiplier(0.45, 10.0, 40.0 * MB), 0.45 * 0.45);
}

}  // namespace
}  // namespace vantrel
