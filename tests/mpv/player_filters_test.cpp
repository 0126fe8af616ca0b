/*
 * Checks the functions that turn preview settings into the texts and numbers sent to libmpv:
 * rotation, crop, filters, times, volume and picture values. The tests call them directly and
 * compare texts exactly, so a changed number of decimals or a changed filter order fails here
 * without a running player. Only picture_writes carries something from call to call, in the array
 * its caller passes.
 */
#include "mpv/player_filters.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

struct RotationCase {
    double degrees;
    const char* video_rotate;
    float free_rotation;
};

TEST(PlayerFilters, RotationSplitsQuarterTurnsFromFreeAngles) {
    // Angles are first brought into one turn, so -450 becomes 270. An angle within about 0.05 of a
    // quarter turn goes to video_rotate, and 359.97 wraps round to "0". Other angles go whole to
    // free_rotation: 90.06 is not split into 90 and 0.06.
    const RotationCase cases[] = {
        {0.0, "0", 0.0f},      {90.0, "90", 0.0f},   {89.97, "90", 0.0f},  {90.04, "90", 0.0f},
        {-90.0, "270", 0.0f},  {-450.0, "270", 0.0f}, {359.97, "0", 0.0f}, {720.0, "0", 0.0f},
        {45.0, "0", 45.0f},    {-45.0, "0", 315.0f},  {90.06, "0", 90.06f}, {181.5, "0", 181.5f},
    };
    for (const auto& c : cases) {
        const RotationPlan plan = plan_rotation(c.degrees);
        EXPECT_EQ(plan.video_rotate, c.video_rotate) << c.degrees;
        EXPECT_NEAR(plan.free_rotation, c.free_rotation, 1e-3) << c.degrees;
    }
}

TEST(PlayerFilters, VideoFilterJoinsTheApplicablePartsInOrder) {
    EXPECT_EQ(video_filter_text(std::nullopt, 0.0f, false, false), "");
    EXPECT_EQ(video_filter_text(std::nullopt, 0.0f, true, true), "hflip,vflip");
    EXPECT_EQ(video_filter_text(std::nullopt, 0.0f, false, true), "vflip");
    // The rotate filter takes radians: 45 * pi / 180 = 0.78540. rotw and roth enlarge the output
    // so that the turned picture fits.
    EXPECT_EQ(video_filter_text(std::nullopt, 45.0f, false, false),
              "lavfi=[rotate=0.78540:ow=rotw(0.78540):oh=roth(0.78540):fillcolor=black]");
    // A leftover below the threshold adds no rotate filter.
    EXPECT_EQ(video_filter_text(std::nullopt, 0.04f, true, false), "hflip");
    EXPECT_EQ(video_filter_text(CropPixels{320, 240, 16, 8}, 315.0f, true, true),
              "crop=320:240:16:8,lavfi=[rotate=5.49779:ow=rotw(5.49779):oh=roth(5.49779):fillcolor=black],"
              "hflip,vflip");
}

TEST(PlayerFilters, CropIsSentWithEvenValues) {
    // Sizes and offsets are rounded down to even numbers, so 641 becomes 640 and an offset of 1
    // becomes 0.
    EXPECT_EQ(even_crop({3, 3, 5, 7}), (CropPixels{2, 2, 4, 6}));
    EXPECT_EQ(even_crop({5, 4, 0, 1}), (CropPixels{4, 4, 0, 0}));
    EXPECT_EQ(even_crop({641, 481, 33, 17}), (CropPixels{640, 480, 32, 16}));
    EXPECT_EQ(crop_property_text(even_crop({3, 3, 5, 7})), "2x2+4+6");
    EXPECT_EQ(crop_property_text({1920, 800, 0, 140}), "1920x800+0+140");
}

TEST(PlayerFilters, TimesAreRaisedToZeroWithFixedDecimals) {
    EXPECT_EQ(seek_time_text(-3.0), "0.0000");
    // Negative zero is not less than zero, so a plain comparison would let it through and print
    // "-0.0000".
    EXPECT_EQ(seek_time_text(-0.0), "0.0000");
    EXPECT_EQ(seek_time_text(12.345678), "12.3457");
    EXPECT_EQ(ab_loop_point_text(-1.0), "0.000");
    EXPECT_EQ(ab_loop_point_text(1.23456), "1.235");
    EXPECT_EQ(ab_loop_point_text(90.0), "90.000");
}

TEST(PlayerFilters, FrameStepsUseARateOfAtLeastOne) {
    // The rate 0.5 counts as 1, giving 2.0 + 10 / 1 = 12.0. A target before the start becomes 0,
    // as with 0.04 - 3 / 25 = -0.08.
    EXPECT_DOUBLE_EQ(step_target_time(2.0, 10, 0.5), 12.0);
    EXPECT_DOUBLE_EQ(step_target_time(2.0, 5, 25.0), 2.2);
    EXPECT_DOUBLE_EQ(step_target_time(2.0, -50, 25.0), 0.0);
    EXPECT_DOUBLE_EQ(step_target_time(0.04, -3, 25.0), 0.0);
}

TEST(PlayerFilters, PitchFilterAndVolume) {
    EXPECT_EQ(pitch_filter_text(0), "");
    // The scale is 2 to the power of semitones / 12, so 12 doubles it and 1 gives 1.05946.
    EXPECT_EQ(pitch_filter_text(12), "rubberband=pitch-scale=2.00000");
    EXPECT_EQ(pitch_filter_text(-12), "rubberband=pitch-scale=0.50000");
    EXPECT_EQ(pitch_filter_text(1), "rubberband=pitch-scale=1.05946");
    EXPECT_DOUBLE_EQ(preview_volume(250.0), 200.0);
    EXPECT_DOUBLE_EQ(preview_volume(-5.0), 0.0);
    EXPECT_DOUBLE_EQ(preview_volume(73.5), 73.5);
}

TEST(PlayerFilters, PictureSettingsMapToLibraryRanges) {
    const auto neutral = picture_property_values({});
    EXPECT_EQ(neutral, (std::array<double, 5>{0.0, 0.0, 0.0, 0.0, 0.0}));

    // Hue maps 180 to 100, so 90 gives 50. The second and fourth values lose 100; the third and
    // fifth are also scaled by 0.6, as in (150 - 100) * 0.6 = 30.
    const auto mapped = picture_property_values({90.0, 150.0, 50.0, 40.0, 150.0});
    EXPECT_DOUBLE_EQ(mapped[0], 50.0);
    EXPECT_DOUBLE_EQ(mapped[1], 50.0);
    EXPECT_DOUBLE_EQ(mapped[2], 30.0);
    EXPECT_DOUBLE_EQ(mapped[3], -60.0);
    EXPECT_DOUBLE_EQ(mapped[4], 30.0);

    // The limit applies after the scaling: -200 * 0.6 = -120 becomes -100.
    const auto clamped = picture_property_values({-360.0, 400.0, -200.0, 300.0, 0.0});
    EXPECT_EQ(clamped, (std::array<double, 5>{-100.0, 100.0, -100.0, 100.0, -60.0}));
}

TEST(PlayerFilters, PictureValuesAreWrittenOnlyWhenTheyChange) {
    std::array<double, 5> sent{};
    EXPECT_TRUE(picture_writes({}, sent).empty()) << "neutral settings match the library's defaults";

    PreviewPicture picture;
    picture.saturation = 150.0;
    EXPECT_EQ(picture_writes(picture, sent), (std::vector<PictureWrite>{{"saturation", 50.0}}));
    EXPECT_TRUE(picture_writes(picture, sent).empty()) << "the same value twice is sent once";

    // The comparison is with the last value sent, 50.0: a change of 0.004 is dropped, while 0.006
    // is sent unrounded.
    picture.saturation = 150.004;
    EXPECT_TRUE(picture_writes(picture, sent).empty());
    picture.saturation = 150.006;
    picture.hue = 9.0;
    picture.gamma = 50.0;
    EXPECT_EQ(picture_writes(picture, sent),
              (std::vector<PictureWrite>{{"hue", 5.0}, {"saturation", 50.006}, {"gamma", -30.0}}));
    EXPECT_DOUBLE_EQ(sent[1], 50.006);
    EXPECT_DOUBLE_EQ(sent[4], -30.0);
}

}  // namespace
}  // namespace vantrel
