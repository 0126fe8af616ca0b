/*
 * Checks the list of FFmpeg video filters built from a CompressionJob and the expression that
 * drops cut segments. build_video_filters returns the filters in the order they run: cuts, speed,
 * crop, rotation, mirroring, scaling, the even scale, frame rate, hue, strong saturation,
 * equaliser and saturation compensation. Steps left at neutral values add nothing, so most tests
 * set a few fields and compare the exact strings. One list element may hold several filters joined
 * by commas, which matters wherever elements are counted, erased or indexed.
 */
#include "ffmpeg/commands/video_filters.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// This is a single list element although it holds two filters. trunc(iw/2)*2 rounds a side down to
// even, so 1281 becomes 1280, which yuv420p needs for its halved chroma planes. setsar=1 makes the
// pixels square.
const std::string EVEN_SCALE = "scale=trunc(iw/2)*2:trunc(ih/2)*2,setsar=1";

// Turns off the short-side override, the frame-rate override and the GIF variant, so the result
// depends on the job alone. The zeros are the values that go with the two disabled overrides.
std::vector<std::string> filters_of(const CompressionJob& job) {
    return build_video_filters(job, false, 0, false, 0, false);
}

// The filters other than the always-present even scale.
std::vector<std::string> extras_of(const CompressionJob& job) {
    // Erasing by value loses the position of the even scale, so tests that care about its place
    // compare filters_of or the full list instead.
    auto filters = filters_of(job);
    std::erase(filters, EVEN_SCALE);
    return filters;
}

TEST(VideoFilters, DefaultJobOnlyMakesSidesEven) {
    EXPECT_THAT(filters_of(CompressionJob{}), ElementsAre(EVEN_SCALE));
}

TEST(VideoFilters, SpeedChangesTimestampsBeyondOnePercent) {
    struct Case {
        double speed;
        std::vector<std::string> expected;
    };
    // The factor is 1 / speed, so 1.02 gives 0.98039. Speeds are limited to 0.1..10: 20 acts as 10
    // and gives 0.1, while 0.01 and 0 act as 0.1 and give 10, which also avoids a division by
    // zero. 1.005 and 0.991 are less than 0.01 away from 1 and add no filter.
    const Case cases[] = {
        {2.0, {"setpts=0.50000*PTS"}},  {0.5, {"setpts=2.00000*PTS"}},  {1.02, {"setpts=0.98039*PTS"}},
        {1.005, {}},                    {0.991, {}},                    {20.0, {"setpts=0.10000*PTS"}},
        {0.01, {"setpts=10.00000*PTS"}}, {0.0, {"setpts=10.00000*PTS"}},
    };
    for (const auto& c : cases) {
        CompressionJob job;
        job.speed = c.speed;
        EXPECT_EQ(extras_of(job), c.expected) << "speed " << c.speed;
    }
}

TEST(VideoFilters, CropIsClampedIntoTheFrameAndSkippedForTheFullFrame) {
    struct Case {
        CropRect crop;
        std::vector<std::string> expected;
    };
    // Width and height are limited first, then the origin moves back so that the rectangle fits: x
    // = 0.1 with w = 0.95 becomes x = 0.05. The full-frame check looks at the origin as well as
    // the size. An origin of 0.002 with width 0.996 is skipped, while 0.0021 with height 0.9979
    // still crops, although that side is longer.
    const Case cases[] = {
        {{0.1f, 0.2f, 0.95f, 0.9f},
         {"crop=trunc(iw*0.95000/2)*2:trunc(ih*0.90000/2)*2:trunc(iw*0.05000/2)*2:trunc(ih*0.10000/2)*2"}},
        {{0.25f, 0.5f, 0.5f, 0.25f},
         {"crop=trunc(iw*0.50000/2)*2:trunc(ih*0.25000/2)*2:trunc(iw*0.25000/2)*2:trunc(ih*0.50000/2)*2"}},
        // Too small a rectangle grows to 5 %; a negative origin moves to 0.
        {{-0.3f, 0.99f, 0.01f, 2.0f},
         {"crop=trunc(iw*0.05000/2)*2:trunc(ih*1.00000/2)*2:trunc(iw*0.00000/2)*2:trunc(ih*0.00000/2)*2"}},
        {{0.0f, 0.0f, 1.0f, 1.0f}, {}},
        {{0.002f, 0.001f, 0.996f, 0.999f}, {}},
        {{0.0f, 0.0021f, 1.0f, 0.9979f},
         {"crop=trunc(iw*1.00000/2)*2:trunc(ih*0.99790/2)*2:trunc(iw*0.00000/2)*2:trunc(ih*0.00210/2)*2"}},
        {{0.003f, 0.0f, 0.997f, 1.0f},
         {"crop=trunc(iw*0.99700/2)*2:trunc(ih*1.00000/2)*2:trunc(iw*0.00300/2)*2:trunc(ih*0.00000/2)*2"}},
    };
    for (const auto& c : cases) {
        CompressionJob job;
        job.crop = c.crop;
        EXPECT_EQ(extras_of(job), c.expected) << c.crop.x << "," << c.crop.y << "," << c.crop.w << "," << c.crop.h;
    }
}

TEST(VideoFilters, RotationUsesExactQuarterTurnsElseRotatesWithBlackCorners) {
    struct Case {
        float rotation;
        std::vector<std::string> expected;
    };
    // Angles are first brought into 0..360, so 450 acts as 90 and -45 as 315, which is 5.49779
    // radians. Angles very close to a quarter turn snap to it: 90.04 becomes transpose=1 and
    // 359.97 counts as no rotation, while 0.06 is already a real rotation. rotw and roth enlarge
    // the output so that the turned picture is not cut off, and the fill colour covers the new
    // corners. The half turn is one element holding two filters.
    const Case cases[] = {
        {90.0f, {"transpose=1"}},
        {-90.0f, {"transpose=2"}},
        {450.0f, {"transpose=1"}},
        {90.04f, {"transpose=1"}},
        {180.0f, {"hflip,vflip"}},
        {-180.0f, {"hflip,vflip"}},
        {270.0f, {"transpose=2"}},
        {0.03f, {}},
        {359.97f, {}},
        {-720.0f, {}},
        {45.0f, {"rotate=0.78540:ow=rotw(0.78540):oh=roth(0.78540):fillcolor=black"}},
        {-45.0f, {"rotate=5.49779:ow=rotw(5.49779):oh=roth(5.49779):fillcolor=black"}},
        {0.06f, {"rotate=0.00105:ow=rotw(0.00105):oh=roth(0.00105):fillcolor=black"}},
    };
    for (const auto& c : cases) {
        CompressionJob job;
        job.rotation = c.rotation;
        EXPECT_EQ(extras_of(job), c.expected) << "rotation " << c.rotation;
    }
}

TEST(VideoFilters, MirroringFollowsRotationHorizontalFirst) {
    CompressionJob job;
    job.rotation = 90.0f;
    // The vertical flag is set first to show that the order of the output does not follow the
    // order of assignment.
    job.flip_vertical = true;
    job.flip_horizontal = true;
    EXPECT_THAT(filters_of(job), ElementsAre("transpose=1", "hflip", "vflip", EVEN_SCALE));
    job.flip_horizontal = false;
    EXPECT_THAT(filters_of(job), ElementsAre("transpose=1", "vflip", EVEN_SCALE));
}

TEST(VideoFilters, ScalingByResolutionChoiceAndShortSideOverride) {
    // -2 lets FFmpeg derive the long side from the aspect ratio and keep it even, and min stops a
    // small picture from being enlarged. A 1920x1080 input takes the first branch for the width
    // and becomes 1280x720; a 1080x1920 input becomes 720x1280. The quotes keep the commas inside
    // the expressions from ending the filter.
    const std::string short_side_720 =
        "scale=w='if(gt(iw,ih),-2,min(720,iw))':h='if(gt(iw,ih),min(720,ih),-2)':flags=lanczos";
    struct Case {
        const char* name;
        ResolutionPreset resolution;
        std::optional<FrameSize> custom_size;
        std::optional<ScaleFactors> scale;
        bool override_short_side;
        std::vector<std::string> expected;
    };
    // A custom size or scale factors win over the override when they are present, and a custom
    // choice without a size falls through to it. Custom sides are rounded down to even with a
    // minimum of 16, so 17 becomes 16 and 0 becomes 16. Factors are limited to 0.05..20. A preset
    // such as P480 adds no scaling by itself: only the override does.
    const Case cases[] = {
        {"custom", ResolutionPreset::Custom, FrameSize{1280, 720}, {}, false, {"scale=1280:720:flags=lanczos"}},
        {"custom odd", ResolutionPreset::Custom, FrameSize{1281, 17}, {}, false, {"scale=1280:16:flags=lanczos"}},
        {"custom tiny", ResolutionPreset::Custom, FrameSize{0, 18}, {}, false, {"scale=16:18:flags=lanczos"}},
        {"custom wins over override", ResolutionPreset::Custom, FrameSize{640, 360}, {}, true,
         {"scale=640:360:flags=lanczos"}},
        {"custom unread falls to override", ResolutionPreset::Custom, {}, {}, true, {short_side_720}},
        {"factors", ResolutionPreset::Scale, {}, ScaleFactors{0.5f, 0.25f}, false,
         {"scale=trunc(iw*0.5000/2)*2:trunc(ih*0.2500/2)*2:flags=lanczos"}},
        {"factors clamped", ResolutionPreset::Scale, {}, ScaleFactors{0.01f, 25.0f}, true,
         {"scale=trunc(iw*0.0500/2)*2:trunc(ih*20.0000/2)*2:flags=lanczos"}},
        {"preset with override", ResolutionPreset::P720, {}, {}, true, {short_side_720}},
        {"unchanged with override", ResolutionPreset::Unchanged, {}, {}, true, {short_side_720}},
        {"unchanged", ResolutionPreset::Unchanged, {}, {}, false, {}},
        {"preset without override", ResolutionPreset::P480, {}, {}, false, {}},
    };
    for (const auto& c : cases) {
        CompressionJob job;
        job.resolution = c.resolution;
        job.custom_size = c.custom_size;
        job.scale = c.scale;
        auto expected = c.expected;
        expected.push_back(EVEN_SCALE);
        // 720 is passed even in rows where the override is off, so those rows also show that the
        // flag decides and not the number.
        EXPECT_EQ(build_video_filters(job, c.override_short_side, 720, false, 0, false), expected) << c.name;
    }
}

TEST(VideoFilters, FrameRateOverrideIsClampedAndFollowsTheEvenScale) {
    const CompressionJob job;
    // The rate is limited to 1..240, so 0 gives 1 and 500 gives 240. In the last call the flag is
    // off and the 30 is ignored.
    EXPECT_THAT(build_video_filters(job, false, 0, true, 30, false), ElementsAre(EVEN_SCALE, "fps=30"));
    EXPECT_THAT(build_video_filters(job, false, 0, true, 0, false), ElementsAre(EVEN_SCALE, "fps=1"));
    EXPECT_THAT(build_video_filters(job, false, 0, true, 500, false), ElementsAre(EVEN_SCALE, "fps=240"));
    EXPECT_THAT(build_video_filters(job, false, 0, false, 30, false), ElementsAre(EVEN_SCALE));
}

TEST(CutExpression, MovesCutsByTheTrimInAndSkipsUnusableSegments) {
    // Segments hold an id, a start and an end in source seconds. With a trim-in of 5 the output
    // clock starts at 5, so the cut 10..12 is written as 5..7. between is 1 inside a cut, and the
    // product of the negations is non-zero only for a time outside all cuts.
    const std::vector<CutSegment> two = {{1, 10.0, 12.0}, {2, 30.0, 31.0}};
    EXPECT_EQ(cut_expression(two, 5.0), "not(between(t,5.000,7.000))*not(between(t,25.000,26.000))");
    EXPECT_EQ(cut_expression(two, 0.0), "not(between(t,10.000,12.000))*not(between(t,30.000,31.000))");

    // Before the trim-in a cut collapses to 0; across it, it starts at 0.
    const std::vector<CutSegment> early = {{1, 1.0, 2.0}, {2, 4.0, 6.25}};
    EXPECT_EQ(cut_expression(early, 5.0), "not(between(t,0.000,0.000))*not(between(t,0.000,1.250))");

    // A segment whose end is not after its start is dropped: 8..8 is empty and 9..3 is reversed.
    // The one left is printed with three decimals.
    const std::vector<CutSegment> mixed = {{1, 8.0, 8.0}, {2, 9.0, 3.0}, {3, 2.0005, 3.1234}};
    EXPECT_EQ(cut_expression(mixed, 0.0), "not(between(t,2.001,3.123))");

    const std::vector<CutSegment> unusable = {{1, 8.0, 8.0}, {2, 9.0, 3.0}};
    // With no usable segment the result is nullopt and not an empty string, so a caller can leave
    // out the select filter altogether.
    EXPECT_EQ(cut_expression(unusable, 0.0), std::nullopt);
    EXPECT_EQ(cut_expression({}, 0.0), std::nullopt);
}

// Cut i runs from i + 0.25 to i + 0.5. Quarters are exact in binary, so the three printed decimals
// involve no rounding and factor can spell the same text from the integer alone.
std::vector<CutSegment> one_second_apart(std::size_t count) {
    std::vector<CutSegment> cuts;
    for (std::size_t i = 0; i < count; ++i) cuts.push_back({i + 1, i + 0.25, i + 0.5});
    return cuts;
}

std::string factor(std::size_t i) { return fmt::format("not(between(t,{}.250,{}.500))", i, i); }

// Both ends are included: product(0, 15) has 16 factors.
std::string product(std::size_t first, std::size_t last) {
    std::vector<std::string> factors;
    for (std::size_t i = first; i <= last; ++i) factors.push_back(factor(i));
    return fmt::format("{}", fmt::join(factors, "*"));
}

TEST(CutExpression, ManyCutsAreMultipliedInShallowGroups) {
    struct Case {
        std::size_t cuts;
        std::string expected;
    };
    // Up to FLAT_CUT_FACTORS cuts form one flat product, which the first row expects to have 64
    // factors. One more splits the list into groups of 16, here four full ones and a fifth with a
    // single factor. 257 cuts make 17 groups, too many for one level, so the groups are grouped
    // again and the last factor ends up in double parentheses.
    const Case cases[] = {
        {FLAT_CUT_FACTORS, product(0, 63)},
        {FLAT_CUT_FACTORS + 1, fmt::format("({})*({})*({})*({})*({})", product(0, 15), product(16, 31),
                                           product(32, 47), product(48, 63), product(64, 64))},
        // 16 x 16 groups make one group of groups, and the 257th factor a group of its own.
        {257, fmt::format("({})*(({}))", [] {
             std::vector<std::string> groups;
             for (std::size_t g = 0; g < 16; ++g) groups.push_back(fmt::format("({})", product(g * 16, g * 16 + 15)));
             return fmt::format("{}", fmt::join(groups, "*"));
         }(), product(256, 256))},
    };
    for (const auto& c : cases) EXPECT_EQ(cut_expression(one_second_apart(c.cuts), 0.0), c.expected) << c.cuts;

    // A couple of thousand cuts: every chain stays at most a group long and the nesting shallow.
    const auto many = cut_expression(one_second_apart(2000), 0.0);
    // Stops the test here on nullopt, because the loop below dereferences the result.
    ASSERT_TRUE(many);
    int depth = 0;
    int deepest = 0;
    for (const char c : *many) {
        // The depth is raised before it is compared, so the innermost parenthesis counts. 2000
        // cuts make 125 groups of 16, and those make 8 groups, which gives the two grouping
        // levels.
        if (c == '(') deepest = std::max(deepest, ++depth);
        if (c == ')') --depth;
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(deepest, 2 + 2);  // two levels of groups around not(between(...))
    std::size_t factors = 0;
    for (auto at = many->find("not("); at != std::string::npos; at = many->find("not(", at + 1)) ++factors;
    EXPECT_EQ(factors, 2000u);
}

TEST(VideoFilters, CutsSelectKeptFramesAndRenumberThemFirst) {
    CompressionJob job;
    job.start = 5.0;
    job.cuts = {{1, 10.0, 12.0}, {2, 30.0, 31.0}};
    job.speed = 2.0;
    // The renumbering rebuilds timestamps from the frame count to close the gaps left by dropped
    // frames. It has to come before the speed change, because it ignores the old timestamps and
    // would undo a factor applied earlier. The quotes protect the commas inside between.
    EXPECT_THAT(filters_of(job),
                ElementsAre("select='not(between(t,5.000,7.000))*not(between(t,25.000,26.000))'",
                            "setpts=N/FRAME_RATE/TB", "setpts=0.50000*PTS", EVEN_SCALE));
    // A lone zero-length cut yields no expression, so both the select and the renumbering
    // disappear.
    job.cuts = {{1, 10.0, 10.0}};
    EXPECT_THAT(filters_of(job), ElementsAre("setpts=0.50000*PTS", EVEN_SCALE));
}

TEST(VideoFilters, HueRotationMatrix) {
    struct Case {
        float hue;
        std::vector<std::string> expected;
    };
    // The gains of a row add up to 1, for example 0.356 + 0.855 - 0.211 at 90 degrees, so greys
    // keep their value while colours turn. The mixer works on RGB, hence the conversions on both
    // sides, which share one element with it. -90 and 270 are the same turn and differ only in the
    // sign of a zero. Angles up to 0.05 either way add nothing.
    const Case cases[] = {
        {90.0f,
         {"format=rgb24,colorchannelmixer=rr=0.0000:rg=0.0000:rb=1.0000:gr=0.3560:gg=0.8550:gb=-0.2110:"
          "br=-0.5740:bg=1.4300:bb=0.1440,format=yuv420p"}},
        {180.0f,
         {"format=rgb24,colorchannelmixer=rr=-0.5740:rg=1.4300:rb=0.1440:gr=0.4260:gg=0.4300:gb=0.1440:"
          "br=0.4260:bg=1.4300:bb=-0.8560,format=yuv420p"}},
        {-90.0f,
         {"format=rgb24,colorchannelmixer=rr=0.4260:rg=1.4300:rb=-0.8560:gr=0.0700:gg=0.5750:gb=0.3550:"
          "br=1.0000:bg=0.0000:bb=0.0000,format=yuv420p"}},
        // A value a hair below zero keeps its sign; FFmpeg reads it as 0.
        {270.0f,
         {"format=rgb24,colorchannelmixer=rr=0.4260:rg=1.4300:rb=-0.8560:gr=0.0700:gg=0.5750:gb=0.3550:"
          "br=1.0000:bg=0.0000:bb=-0.0000,format=yuv420p"}},
        {0.05f, {}},
        {0.04f, {}},
        {-0.04f, {}},
    };
    for (const auto& c : cases) {
        CompressionJob job;
        job.hue = c.hue;
        EXPECT_EQ(extras_of(job), c.expected) << "hue " << c.hue;
    }
    // -0.06 is just past the limit for negative angles. Only the presence of one filter is
    // checked, not its gains.
    CompressionJob slight;
    slight.hue = -0.06f;
    EXPECT_EQ(extras_of(slight).size(), 1u);
}

// FFmpeg's mixer takes gains within -2..2, so the matrix for S is applied as
// equal steps whose product is S: two of sqrt(3) for 3x, three of cbrt(5) for 5x.
TEST(VideoFilters, StrongSaturationUsesMatrixStepsInsteadOfEq) {
    // An off-diagonal gain is (1 - s) times the luma weight of its source channel: for s = 1.7321
    // and green, -0.7321 x 0.7152 = -0.5236. A single 3x matrix would need a red gain of 0.2126 +
    // 0.7874 x 3 = 2.575, beyond the mixer's range. For 5x, two steps of sqrt(5) would still need
    // about 2.147 for blue, hence three.
    const std::string sqrt3 =
        "colorchannelmixer=rr=1.5764:rg=-0.5236:rb=-0.0529:gr=-0.1556:gg=1.2085:gb=-0.0529:br=-0.1556:bg=-0.5236:"
        "bb=1.6792";
    const std::string cbrt5 =
        "colorchannelmixer=rr=1.5590:rg=-0.5078:rb=-0.0513:gr=-0.1509:gg=1.2022:gb=-0.0513:br=-0.1509:bg=-0.5078:"
        "bb=1.6587";
    CompressionJob job;
    job.saturation = 300.0f;
    EXPECT_THAT(extras_of(job), ElementsAre("format=rgb24," + sqrt3 + "," + sqrt3, "format=yuv420p"));
    job.saturation = 1000.0f;  // limited to 5x
    EXPECT_THAT(extras_of(job), ElementsAre("format=rgb24," + cbrt5 + "," + cbrt5 + "," + cbrt5, "format=yuv420p"));
    job.saturation = 250.0f;  // still eq's
    EXPECT_THAT(extras_of(job), ElementsAre("eq=saturation=2.500"));
}

TEST(VideoFilters, EqualiserPartsInOrderWithinTheirLimits) {
    struct Case {
        float brightness, contrast, gamma, saturation;
        std::vector<std::string> expected;
    };
    // Brightness is divided by 150 and limited to -1..1, so 15 gives 0.1 and -300 gives -1. The
    // others are percentages: contrast stops at 3, gamma stays within 0.1..5, and a saturation of
    // 0 is allowed. Parts close to neutral are left out, such as contrast 100.4 or brightness 0.5,
    // and with no part left there is no eq filter.
    const Case cases[] = {
        {0.0f, 150.0f, 100.0f, 100.0f, {"eq=contrast=1.500"}},
        {0.0f, 100.0f, 50.0f, 100.0f, {"eq=gamma=0.500"}},
        {0.0f, 100.0f, 100.0f, 0.0f, {"eq=saturation=0.000"}},
        {-300.0f, 1000.0f, 0.0f, 100.0f, {"eq=brightness=-1.000:contrast=3.000:gamma=0.100"}},
        {15.0f, 80.0f, 900.0f, 50.0f, {"eq=brightness=0.100:contrast=0.800:gamma=5.000:saturation=0.500"}},
        {0.5f, 100.4f, 99.6f, 100.4f, {}},
        // Brightening alone leaves the colours alone.
        {30.0f, 100.0f, 100.0f, 100.0f, {"eq=brightness=0.200"}},
    };
    for (const auto& c : cases) {
        CompressionJob job;
        job.brightness = c.brightness;
        job.contrast = c.contrast;
        job.gamma = c.gamma;
        job.saturation = c.saturation;
        EXPECT_EQ(extras_of(job), c.expected) << c.brightness << " " << c.contrast << " " << c.gamma << " "
                                              << c.saturation;
    }
}

TEST(VideoFilters, BrighteningASaturatedPictureAddsCompensation) {
    CompressionJob job;
    job.saturation = 150.0f;
    job.brightness = 30.0f;
    // The matrix after eq has the strength 1 + 0.45 (S - 1) in the cases of this test. S = 1.5
    // gives 1.225, so the green gain in the red row is -0.225 x 0.7152 = -0.1609.
    EXPECT_THAT(extras_of(job),
                ElementsAre("eq=brightness=0.200:saturation=1.500",
                            "format=rgb24,colorchannelmixer=rr=1.1772:rg=-0.1609:rb=-0.0162:gr=-0.0478:gg=1.0641:"
                            "gb=-0.0162:br=-0.0478:bg=-0.1609:bb=1.2088",
                            "format=yuv420p"));

    job.saturation = 105.0f;  // not above 1.05
    EXPECT_THAT(extras_of(job), ElementsAre("eq=brightness=0.200:saturation=1.050"));
    job.saturation = 150.0f;
    job.brightness = 3.0f;  // B = 0.02, not above
    EXPECT_THAT(extras_of(job), ElementsAre("eq=brightness=0.020:saturation=1.500"));

    // S = 2.9 gives 1.855, one step.
    job.saturation = 290.0f;
    job.brightness = 30.0f;
    auto filters = extras_of(job);
    // At S = 2.9 saturation has its own matrices, so the list is: matrices, format, eq with
    // brightness only, compensation, format. The size is asserted first because index 3 is read
    // next.
    ASSERT_EQ(filters.size(), 5u);
    EXPECT_EQ(filters[3],
              "format=rgb24,colorchannelmixer=rr=1.6732:rg=-0.6115:rb=-0.0617:gr=-0.1818:gg=1.2435:gb=-0.0617:"
              "br=-0.1818:bg=-0.6115:bb=1.7933");

    // S = 5 would give 2.8; the compensation stops at 2.5, in two steps of sqrt(2.5).
    job.saturation = 500.0f;
    filters = extras_of(job);
    ASSERT_EQ(filters.size(), 5u);
    const std::string sqrt2_5 =
        "colorchannelmixer=rr=1.4576:rg=-0.4156:rb=-0.0420:gr=-0.1236:gg=1.1655:gb=-0.0420:br=-0.1236:bg=-0.4156:"
        "bb=1.5392";
    // One matrix of 2.5 would need a blue gain of 0.0722 + 0.9278 x 2.5 = 2.39, above the limit of
    // 2, so the strength is split into two equal steps.
    EXPECT_EQ(filters[3], "format=rgb24," + sqrt2_5 + "," + sqrt2_5);
}

TEST(VideoFilters, GifDropsOnlyTheSeparateFormatAfterSaturationMatrices) {
    CompressionJob job;
    job.hue = 30.0f;
    job.saturation = 300.0f;
    job.brightness = 30.0f;
    const auto video = build_video_filters(job, true, 480, true, 15, false);
    const auto gif = build_video_filters(job, true, 480, true, 15, true);

    // std::count matches whole elements only. The two hits follow the saturation matrices and the
    // compensation matrix; the conversion inside the hue element is not counted.
    EXPECT_EQ(std::count(video.begin(), video.end(), "format=yuv420p"), 2);
    EXPECT_EQ(std::count(gif.begin(), gif.end(), "format=yuv420p"), 0);
    auto video_without_format = video;
    std::erase(video_without_format, "format=yuv420p");
    EXPECT_EQ(gif, video_without_format);
    // Index 3 is the hue element, after the short-side scale, the even scale and fps. Its built-in
    // conversion back to yuv420p stays in the GIF list too.
    EXPECT_TRUE(gif[3].starts_with("format=rgb24,colorchannelmixer=rr=0.7881:")) << gif[3];
    EXPECT_TRUE(gif[3].ends_with(",format=yuv420p")) << gif[3];
}

TEST(VideoFilters, EveryStepInItsPlace) {
    CompressionJob job;
    job.start = 2.0;
    job.cuts = {{1, 4.0, 5.0}};
    job.speed = 1.5;
    job.crop = {0.1f, 0.1f, 0.5f, 0.5f};
    job.rotation = 45.0f;
    job.flip_horizontal = true;
    job.flip_vertical = true;
    job.resolution = ResolutionPreset::Scale;
    job.scale = ScaleFactors{0.5f, 0.5f};
    job.hue = 20.0f;
    job.saturation = 300.0f;
    job.brightness = 30.0f;
    job.contrast = 120.0f;
    job.gamma = 90.0f;
    // The override to 360 is on but must not show up, since the scale factors take precedence over
    // it.
    const auto filters = build_video_filters(job, true, 360, true, 24, false);
    // Prefixes are enough here, because the full strings are compared in the tests above and this
    // one is about order. eq carries no saturation part, as 300 % has gone to the matrices before
    // it. The compensation for S = 3 has strength 1.9, so its red gain is 0.2126 + 0.7874 x 1.9 =
    // 1.7087.
    const std::vector<std::string> prefixes = {
        "select='not(between(t,2.000,3.000))'",
        "setpts=N/FRAME_RATE/TB",
        "setpts=0.66667*PTS",
        "crop=",
        "rotate=0.78540:",
        "hflip",
        "vflip",
        "scale=trunc(iw*0.5000/2)*2",
        EVEN_SCALE,
        "fps=24",
        "format=rgb24,colorchannelmixer=rr=0.8797:",
        "format=rgb24,colorchannelmixer=rr=1.5764:",
        "format=yuv420p",
        "eq=brightness=0.200:contrast=1.200:gamma=0.900",
        "format=rgb24,colorchannelmixer=rr=1.7087:",
        "format=yuv420p",
    };
    // The sizes must match before the loop, which indexes both lists with the same i.
    ASSERT_EQ(filters.size(), prefixes.size());
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        EXPECT_TRUE(filters[i].starts_with(prefixes[i])) << i << ": " << filters[i];
    }
}

}  // namespace
}  // namespace vantrel
