/*
 * Checks the frame size that a job produces from its source size and its resolution, crop,
 * rotation, custom size and scale settings. The crop is applied first, then a quarter turn swaps
 * the sides, and the preset or scale factors work on the result. A custom size bypasses all of
 * that apart from a minimum side. The first table covers these settings and their combinations,
 * the second only which angles count as a quarter turn.
 */
#include "ffmpeg/planning/output_dimensions.h"

#include <optional>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// One job and its expected size. The defaults let a row name only what differs from an untouched
// job. Designated initializers must follow the declaration order, so moving a field here breaks
// the rows.
struct DimensionsCase {
    const char* what;
    std::uint32_t width;
    std::uint32_t height;
    // A preset sets the short side and never enlarges: 1920×800 at 480p becomes 1920 × 480 ÷ 800 =
    // 1152 wide, while 640×480 at 1080p stays as it is.
    ResolutionPreset resolution = ResolutionPreset::Unchanged;
    float rotation = 0.0f;
    // The last two values are the kept fractions of width and height, and each counts as at least
    // 0.05: 0.01 of 1920×1080 still gives 96×54. The default keeps the full frame.
    CropRect crop = {};
    // Kept as typed, odd numbers included, except that a side below 16 becomes 16. The custom
    // preset without a size falls back to the source size.
    std::optional<FrameSize> custom_size = std::nullopt;
    // Factors are limited to 0.05 through 20, so 25 on a side of 100 gives 2000. They apply to the
    // axes after the turn: 1920×1080 turned is 1080×1920, and 2.0 by 0.5 makes it 2160×960.
    std::optional<ScaleFactors> scale = std::nullopt;
    // Computed sides come out even and at least 16. A source of 1921×1081 gives 1920×1080, half of
    // 35 is 17.5 and becomes 18, and an unknown source of 0×0 gives 16×16.
    FrameSize expected = {};
};

TEST(OutputDimensions, PresetsCropRotationCustomAndScale) {
    using R = ResolutionPreset;
    // The crop comes before the preset, which decides which side is short: half the width of
    // 3840×2160 leaves 1920×2160, so 720p sets the width to 720 and the height to 2160 × 720 ÷
    // 1920 = 810.
    const DimensionsCase cases[] = {
        {.what = "unchanged", .width = 1920, .height = 1080, .expected = {1920, 1080}},
        {.what = "720p", .width = 1920, .height = 1080, .resolution = R::P720, .expected = {1280, 720}},
        {.what = "720p turned", .width = 1920, .height = 1080, .resolution = R::P720, .rotation = 90.0f,
         .expected = {720, 1280}},
        {.what = "portrait 720p", .width = 1080, .height = 1920, .resolution = R::P720, .expected = {720, 1280}},
        {.what = "never upscaled", .width = 640, .height = 480, .resolution = R::P1080, .expected = {640, 480}},
        {.what = "short side equal", .width = 7680, .height = 4320, .resolution = R::P4320, .expected = {7680, 4320}},
        {.what = "144p", .width = 1920, .height = 1080, .resolution = R::P144, .expected = {256, 144}},
        {.what = "wide 480p", .width = 1920, .height = 800, .resolution = R::P480, .expected = {1152, 480}},
        {.what = "odd source", .width = 1921, .height = 1081, .expected = {1920, 1080}},
        {.what = "half rounds away", .width = 35, .height = 1080, .crop = {0, 0, 0.5f, 1}, .expected = {18, 1080}},
        {.what = "crop", .width = 1920, .height = 1080, .crop = {0.25f, 0.25f, 0.5f, 0.5f}, .expected = {960, 540}},
        {.what = "crop floor", .width = 1920, .height = 1080, .crop = {0, 0, 0.01f, 0.01f}, .expected = {96, 54}},
        {.what = "crop then preset on the cropped short side", .width = 3840, .height = 2160,
         .resolution = R::P720, .crop = {0, 0, 0.5f, 1}, .expected = {720, 810}},
        {.what = "scale floor", .width = 1920, .height = 1080, .resolution = R::Scale,
         .scale = ScaleFactors{0.01f, 0.01f}, .expected = {96, 54}},
        {.what = "scale per axis", .width = 1920, .height = 1080, .resolution = R::Scale,
         .scale = ScaleFactors{2.0f, 0.5f}, .expected = {3840, 540}},
        {.what = "scale after the turn", .width = 1920, .height = 1080, .resolution = R::Scale, .rotation = 90.0f,
         .scale = ScaleFactors{2.0f, 0.5f}, .expected = {2160, 960}},
        {.what = "scale ceiling", .width = 100, .height = 100, .resolution = R::Scale,
         .scale = ScaleFactors{25.0f, 25.0f}, .expected = {2000, 2000}},
        {.what = "scale without factors", .width = 1920, .height = 1080, .resolution = R::Scale,
         .expected = {1920, 1080}},
        {.what = "custom as typed", .width = 1920, .height = 1080, .resolution = R::Custom,
         .custom_size = FrameSize{1281, 721}, .expected = {1281, 721}},
        {.what = "custom at least 16", .width = 1920, .height = 1080, .resolution = R::Custom,
         .custom_size = FrameSize{8, 720}, .expected = {16, 720}},
        {.what = "custom ignores rotation and crop", .width = 1920, .height = 1080, .resolution = R::Custom,
         .rotation = 90.0f, .crop = {0, 0, 0.5f, 0.5f}, .custom_size = FrameSize{640, 360}, .expected = {640, 360}},
        {.what = "custom without size", .width = 1920, .height = 1080, .resolution = R::Custom,
         .expected = {1920, 1080}},
        {.what = "unknown source", .width = 0, .height = 0, .expected = {16, 16}},
        {.what = "unknown source 720p", .width = 0, .height = 0, .resolution = R::P720, .expected = {16, 16}},
        {.what = "unknown source custom", .width = 0, .height = 0, .resolution = R::Custom,
         .custom_size = FrameSize{640, 480}, .expected = {640, 480}},
        {.what = "tiny source", .width = 10, .height = 6, .expected = {16, 16}},
    };
    for (const auto& c : cases) {
        // A fresh job for each row keeps settings from carrying over.
        CompressionJob job;
        job.media.width = c.width;
        job.media.height = c.height;
        job.resolution = c.resolution;
        job.rotation = c.rotation;
        job.crop = c.crop;
        job.custom_size = c.custom_size;
        job.scale = c.scale;
        const FrameSize size = output_dimensions(job);
        EXPECT_EQ(size.width, c.expected.width) << c.what;
        EXPECT_EQ(size.height, c.expected.height) << c.what;
    }
}

// The angle is rounded to whole degrees, halves away from zero, and the sides swap only at odd
// multiples of 90. So 89.5 and −89.5 swap, while 89.4 becomes 89 and 90.6 becomes 91, and neither
// does.
TEST(OutputDimensions, QuarterTurnsAfterRoundingTheAngle) {
    const struct {
        float rotation;
        bool swapped;
    } cases[] = {
        {0.0f, false},  {90.0f, true},  {270.0f, true}, {180.0f, false}, {89.5f, true},  {89.4f, false},
        {-90.0f, true}, {-89.5f, true}, {450.0f, true}, {-270.0f, true}, {360.0f, false}, {90.6f, false},
        {269.5f, true}, {45.0f, false},
    };
    for (const auto& c : cases) {
        CompressionJob job;
        // Both sides are even and well above 16, so rounding and the minimum change nothing and
        // only a swap can show.
        job.media.width = 640;
        job.media.height = 480;
        job.rotation = c.rotation;
        const FrameSize expected = c.swapped ? FrameSize{480, 640} : FrameSize{640, 480};
        EXPECT_EQ(output_dimensions(job), expected) << "rotation " << c.rotation;
    }
}

}  // namespace
}  // namespace vantrel
