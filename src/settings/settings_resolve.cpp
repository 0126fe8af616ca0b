/*
 * Resolves the form's raw texts and presets into numbers, one control per function. The text
 * readers return none for unreadable input, and each function here decides what that means: a
 * default value, or no setting at all. Limits are applied after the fallback, so callers get a
 * value in range wherever a range is enforced.
 */
#include "settings/settings_resolve.h"

#include <algorithm>
#include <cmath>

#include "settings/settings_text.h"

namespace vantrel {

namespace {

constexpr double INPUT_MIB_WITHOUT_INPUT = 50.0;
constexpr double MIN_CUSTOM_TARGET = 0.05;  // a custom target must be above this
constexpr double MIN_RELATIVE_TARGET_MB = 0.25;
constexpr std::uint32_t DEFAULT_CUSTOM_FPS = 60;
constexpr double DEFAULT_LOOP_LENGTH = 5.0;
constexpr FrameSize DEFAULT_CUSTOM_SIZE = {1280, 720};
constexpr float DEFAULT_SCALE = 0.5f;

}  // namespace

std::optional<double> resolve_target_mb(const CompressionSettings& settings, const MediaInfo* media) {
    if (settings.target_size == NO_SIZE_TARGET) return std::nullopt;
    // Matters only for relative targets; an absolute target ignores the input's size.
    const double input_mib =
        media ? static_cast<double>(media->size_bytes) / BYTES_PER_MEGABYTE : INPUT_MIB_WITHOUT_INPUT;

    double value = settings.target_size;
    // CUSTOM_SIZE_TARGET is 0, a marker and not a size, so it has to be replaced by the typed
    // number before any arithmetic.
    if (settings.target_size == CUSTOM_SIZE_TARGET) {
        const auto custom = read_decimal_f64_text(settings.custom_target_text);
        // Written so that NaN fails as well.
        if (!custom || !(*custom > MIN_CUSTOM_TARGET)) return std::nullopt;
        value = *custom;
    }
    // 25 percent of a 100 MiB input is 25 MB; 25 percent of 0.5 MiB would be 0.125 and is raised
    // to 0.25.
    if (settings.target_relative) return std::max(input_mib * value / 100.0, MIN_RELATIVE_TARGET_MB);
    return value;
}

std::optional<std::uint32_t> resolve_fps(const CompressionSettings& settings, const VisibleSettings& visible) {
    if (!visible.fps) return std::nullopt;
    if (settings.fps != FpsPreset::Custom) return fps_value(settings.fps);
    // An unreadable text gives 60, but a readable number out of range is moved to the nearer
    // limit, so 0 becomes MIN_FRAME_RATE.
    const std::uint32_t fps = read_u32_text(settings.custom_fps_text).value_or(DEFAULT_CUSTOM_FPS);
    return std::clamp(fps, MIN_FRAME_RATE, MAX_FRAME_RATE);
}

double resolve_speed(const CompressionSettings& settings, const VisibleSettings& visible) {
    if (!visible.speed) return 1.0;
    double speed = 1.0;
    if (settings.speed == SpeedPreset::Custom) {
        // NaN has no place in the range; it counts as unreadable.
        const auto custom = read_decimal_f64_text(settings.custom_speed_text);
        if (custom && !std::isnan(*custom)) speed = *custom;
    } else {
        speed = speed_factor(settings.speed).value_or(1.0);
    }
    // Also bounds a typed "inf", which reads as a number and ends up at MAX_SPEED.
    return std::clamp(speed, MIN_SPEED, MAX_SPEED);
}

// The minimum applies before the unit: 0.5 with Hours becomes 1 hour, 3600 s, while 0.5 with
// Seconds becomes 1 s. The upper limit applies to the product in seconds.
double resolve_loop_seconds(const CompressionSettings& settings) {
    const double length = read_point_f64_text(settings.image_loop_text).value_or(DEFAULT_LOOP_LENGTH);
    // fmax/fmin let NaN fall to the limits.
    return std::fmin(std::fmax(length, 1.0) * seconds_per_unit(settings.image_loop_unit), MAX_LOOP_SECONDS);
}

std::optional<std::uint32_t> resolve_manual_bitrate(const CompressionSettings& settings,
                                                    const VisibleSettings& visible) {
    if (!visible.manual_bitrate) return std::nullopt;
    const auto kbps = read_u32_text(settings.manual_bitrate_text);
    // 9 is dropped, not raised to 10, and the job then has no manual bitrate.
    if (!kbps || *kbps < MIN_MANUAL_BITRATE_KBPS) return std::nullopt;
    return kbps;
}

// Each side falls back on its own: "1920" with an empty height gives 1920 by 720.
FrameSize resolve_custom_size(const CompressionSettings& settings) {
    return {read_u32_text(settings.custom_width_text).value_or(DEFAULT_CUSTOM_SIZE.width),
            read_u32_text(settings.custom_height_text).value_or(DEFAULT_CUSTOM_SIZE.height)};
}

ScaleFactors resolve_scale(const CompressionSettings& settings) {
    const float x = read_decimal_f32_text(settings.scale_x_text).value_or(DEFAULT_SCALE);
    // While locked, the y text is not read, so whatever it still holds has no effect.
    if (settings.scale_locked) return {x, x};
    return {x, read_decimal_f32_text(settings.scale_y_text).value_or(DEFAULT_SCALE)};
}

}  // namespace vantrel
