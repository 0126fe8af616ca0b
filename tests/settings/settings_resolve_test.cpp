/*
 * Checks the functions that turn raw settings, often text as typed, into numbers a job can use:
 * target size, frame rate, speed, loop length, bitrate, frame size and scale. Each test walks a
 * table of rows, builds settings from a row and compares the result with the expected value. Text
 * that cannot be read leads to no value or to a default, and the rows show which of the two
 * applies and where clamping or a hidden control changes the outcome.
 */
#include "settings/settings_resolve.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

constexpr std::uint64_t MIB = 1048576;

// Leaves the other fields at their defaults, as a relative target needs the size alone.
MediaInfo media_of_size(std::uint64_t bytes) {
    MediaInfo media;
    media.size_bytes = bytes;
    return media;
}

struct TargetCase {
    std::uint32_t target_size;
    bool relative;
    std::string custom_text;
    std::optional<std::uint64_t> input_bytes;  // none = no input loaded
    std::optional<double> expected;
};

TEST(ResolveTargetMb, PresetsCustomTextAndPercentages) {
    // A preset or typed number is megabytes, or a percentage of the input when relative is set: 50
    // percent of 10 MiB is 5.0. A percentage result has a floor of 0.25, so 1 percent of 10 MiB
    // gives 0.25. Typed text must exceed 0.05 before it is used, whether as megabytes or as a
    // percentage, so "0.04" percent yields no target and is not lifted to the floor.
    const TargetCase cases[] = {
        {NO_SIZE_TARGET, false, "", 10 * MIB, std::nullopt},
        {NO_SIZE_TARGET, true, "", 10 * MIB, std::nullopt},
        {25, false, "", 10 * MIB, 25.0},
        {9, false, "", std::nullopt, 9.0},
        {CUSTOM_SIZE_TARGET, false, "", 10 * MIB, std::nullopt},
        {CUSTOM_SIZE_TARGET, false, "0.05", 10 * MIB, std::nullopt},
        {CUSTOM_SIZE_TARGET, false, "0.0500001", 10 * MIB, 0.0500001},
        {CUSTOM_SIZE_TARGET, false, "0,3", 10 * MIB, 0.3},
        {CUSTOM_SIZE_TARGET, false, " 12,5 ", 10 * MIB, 12.5},
        {CUSTOM_SIZE_TARGET, false, "-4", 10 * MIB, std::nullopt},
        {CUSTOM_SIZE_TARGET, false, "abc", 10 * MIB, std::nullopt},
        {CUSTOM_SIZE_TARGET, false, "nan", 10 * MIB, std::nullopt},
        {50, true, "", 10 * MIB, 5.0},
        {1, true, "", 10 * MIB, 0.25},  // at least 0.25, not 0.1
        {70, true, "", 100 * MIB, 70.0},
        {50, true, "", std::nullopt, 25.0},  // no input counts as 50 MiB
        {25, true, "", 0, 0.25},
        {CUSTOM_SIZE_TARGET, true, "10", 20 * MIB, 2.0},
        {CUSTOM_SIZE_TARGET, true, "0.04", 20 * MIB, std::nullopt},
    };
    for (const auto& c : cases) {
        CompressionSettings settings;
        settings.target_size = c.target_size;
        settings.target_relative = c.relative;
        settings.custom_target_text = c.custom_text;
        // A named local, because the next line passes a pointer into it; a null pointer stands for
        // no input loaded.
        const auto media = c.input_bytes ? std::optional(media_of_size(*c.input_bytes)) : std::nullopt;
        const auto result = resolve_target_mb(settings, media ? &*media : nullptr);
        SCOPED_TRACE(testing::Message() << "size " << c.target_size << " relative " << c.relative << " text \""
                                        << c.custom_text << "\"");
        // ASSERT ends the test when just one side has a value, since the comparison below
        // dereferences both.
        ASSERT_EQ(result.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_DOUBLE_EQ(*result, *c.expected);
        }
    }
}

struct FpsCase {
    FpsPreset preset;
    std::string custom_text;
    bool visible;
    std::optional<std::uint32_t> expected;
};

TEST(ResolveFps, PresetsCustomLimitsAndHiddenControl) {
    // Readable text is clamped to 1 to 240, so "0" gives 1 and "500" gives 240. Text that is not a
    // whole number the integer type can hold gives 60 instead, and "29.97" and "-5" fall in that
    // group. A hidden control yields no value, even with a preset chosen.
    const FpsCase cases[] = {
        {FpsPreset::Unchanged, "60", true, std::nullopt},
        {FpsPreset::Fps144, "", true, 144},
        {FpsPreset::Fps120, "", true, 120},
        {FpsPreset::Fps60, "", true, 60},
        {FpsPreset::Fps30, "", true, 30},
        {FpsPreset::Fps24, "", true, 24},
        {FpsPreset::Fps15, "", true, 15},
        {FpsPreset::Fps12, "", true, 12},
        {FpsPreset::Fps8, "", true, 8},
        {FpsPreset::Custom, "0", true, 1},
        {FpsPreset::Custom, "500", true, 240},
        {FpsPreset::Custom, "241", true, 240},
        {FpsPreset::Custom, "240", true, 240},
        {FpsPreset::Custom, "abc", true, 60},
        {FpsPreset::Custom, "", true, 60},
        {FpsPreset::Custom, "29.97", true, 60},
        {FpsPreset::Custom, "-5", true, 60},
        {FpsPreset::Custom, " +25 ", true, 25},
        {FpsPreset::Custom, "99999999999", true, 60},  // overflow is a failure, not 240
        {FpsPreset::Custom, "30", false, std::nullopt},
        {FpsPreset::Fps24, "", false, std::nullopt},
    };
    for (const auto& c : cases) {
        CompressionSettings settings;
        settings.fps = c.preset;
        settings.custom_fps_text = c.custom_text;
        VisibleSettings visible;
        visible.fps = c.visible;
        EXPECT_EQ(resolve_fps(settings, visible), c.expected)
            << member_name(c.preset) << " \"" << c.custom_text << "\" visible " << c.visible;
    }
}

struct SpeedCase {
    SpeedPreset preset;
    std::string custom_text;
    bool visible;
    double expected;
};

TEST(ResolveSpeed, PresetsCustomClampAndHiddenControl) {
    // Typed speeds are clamped to 0.1 to 10, which also takes in "-2" and "inf". "nan" can be read
    // but has no place in a range, so it gives 1.0 like unreadable text. Hidden, the speed is 1.0
    // and not an absent value.
    const SpeedCase cases[] = {
        {SpeedPreset::X0_25, "", true, 0.25},
        {SpeedPreset::X0_5, "", true, 0.5},
        {SpeedPreset::X0_75, "", true, 0.75},
        {SpeedPreset::X1, "", true, 1.0},
        {SpeedPreset::X1_25, "", true, 1.25},
        {SpeedPreset::X1_5, "", true, 1.5},
        {SpeedPreset::X2, "", true, 2.0},
        {SpeedPreset::Custom, "0,5", true, 0.5},
        {SpeedPreset::Custom, "50", true, 10.0},
        {SpeedPreset::Custom, "0.01", true, 0.1},
        {SpeedPreset::Custom, "-2", true, 0.1},
        {SpeedPreset::Custom, " 1.5 ", true, 1.5},
        {SpeedPreset::Custom, "abc", true, 1.0},
        {SpeedPreset::Custom, "", true, 1.0},
        {SpeedPreset::Custom, "inf", true, 10.0},
        {SpeedPreset::Custom, "nan", true, 1.0},
        {SpeedPreset::X2, "", false, 1.0},
        {SpeedPreset::Custom, "3", false, 1.0},
    };
    for (const auto& c : cases) {
        CompressionSettings settings;
        settings.speed = c.preset;
        settings.custom_speed_text = c.custom_text;
        VisibleSettings visible;
        visible.speed = c.visible;
        EXPECT_DOUBLE_EQ(resolve_speed(settings, visible), c.expected)
            << member_name(c.preset) << " \"" << c.custom_text << "\" visible " << c.visible;
    }
}

struct LoopCase {
    std::string text;
    LoopUnit unit;
    double expected;
};

TEST(ResolveLoopSeconds, MinimumBeforeUnitAndDayCap) {
    // Order matters: the number is raised to at least 1, then multiplied by the unit, then capped
    // at 86400 seconds. "30" hours is 108000 and becomes 86400. Unreadable text counts as 5 before
    // the unit, so "abc" in minutes is 5 × 60 = 300, whereas "nan" is readable and ends at the
    // minimum of 1.
    const LoopCase cases[] = {
        {"5", LoopUnit::Seconds, 5.0},
        {"0.2", LoopUnit::Hours, 3600.0},  // at least 1 before the unit
        {"0", LoopUnit::Seconds, 1.0},
        {"-3", LoopUnit::Minutes, 60.0},
        {"2", LoopUnit::Minutes, 120.0},
        {"1.5", LoopUnit::Minutes, 90.0},
        {" 12 ", LoopUnit::Seconds, 12.0},
        {"30", LoopUnit::Hours, 86400.0},
        {"1e9", LoopUnit::Seconds, 86400.0},
        {"0,5", LoopUnit::Seconds, 5.0},  // no comma here: unreadable, so 5
        {"abc", LoopUnit::Minutes, 300.0},
        {"", LoopUnit::Seconds, 5.0},
        {"nan", LoopUnit::Seconds, 1.0},
    };
    for (const auto& c : cases) {
        CompressionSettings settings;
        settings.image_loop_text = c.text;
        settings.image_loop_unit = c.unit;
        EXPECT_DOUBLE_EQ(resolve_loop_seconds(settings), c.expected) << "\"" << c.text << "\" " << label(c.unit);
    }
}

TEST(ResolveManualBitrate, OnlyWhenShownReadableAndAtLeastTen) {
    // Too low a value is dropped and not raised to 10, unlike the clamped frame rate. Whole
    // numbers alone are read, so "1500.5" gives nothing.
    const struct {
        std::string text;
        bool visible;
        std::optional<std::uint32_t> expected;
    } cases[] = {
        {"500", true, 500}, {" +800 ", true, 800}, {"10", true, 10},      {"9", true, std::nullopt},
        {"", true, std::nullopt}, {"abc", true, std::nullopt}, {"1.5k", true, std::nullopt},
        {"1500.5", true, std::nullopt}, {"500", false, std::nullopt},
    };
    for (const auto& c : cases) {
        CompressionSettings settings;
        settings.manual_bitrate_text = c.text;
        VisibleSettings visible;
        visible.manual_bitrate = c.visible;
        EXPECT_EQ(resolve_manual_bitrate(settings, visible), c.expected) << "\"" << c.text << "\" " << c.visible;
    }
}

TEST(ResolveCustomSize, UnreadableSidesFallBackSeparately) {
    // The fallbacks are 1280 for width and 720 for height, each used on its own. 4294967296 is one
    // more than 32 bits can hold and counts as unreadable.
    const struct {
        std::string width;
        std::string height;
        FrameSize expected;
    } cases[] = {
        {"1920", "1080", {1920, 1080}},
        {"", "1080", {1280, 1080}},
        {"12a0", "1080", {1280, 1080}},
        {"640", "x", {640, 720}},
        {" 8 ", "+2", {8, 2}},  // limits are for validation and output_dimensions
        {"-640", "4294967296", {1280, 720}},
    };
    for (const auto& c : cases) {
        CompressionSettings settings;
        settings.custom_width_text = c.width;
        settings.custom_height_text = c.height;
        EXPECT_EQ(resolve_custom_size(settings), c.expected) << "\"" << c.width << "\" \"" << c.height << "\"";
    }
}

TEST(ResolveScale, LockedUsesXForBothAxes) {
    // A factor that cannot be read becomes 0.5. While locked, y is not consulted even when x is
    // unreadable, so "bad" with "2" gives 0.5 twice and not 2.
    const struct {
        std::string x;
        std::string y;
        bool locked;
        ScaleFactors expected;
    } cases[] = {
        {"0,25", "2", true, {0.25f, 0.25f}},
        {"0,25", "2", false, {0.25f, 2.0f}},
        {"bad", "2", true, {0.5f, 0.5f}},
        {"bad", "", false, {0.5f, 0.5f}},
        {"1.5", "bad", false, {1.5f, 0.5f}},
        {"0.01", "25", false, {0.01f, 25.0f}},  // limits are for validation and output_dimensions
    };
    for (const auto& c : cases) {
        CompressionSettings settings;
        settings.scale_x_text = c.x;
        settings.scale_y_text = c.y;
        settings.scale_locked = c.locked;
        EXPECT_EQ(resolve_scale(settings), c.expected) << "\"" << c.x << "\" \"" << c.y << "\" " << c.locked;
    }
}

}  // namespace
}  // namespace vantrel
