/*
 * Translates preview settings into the option texts and numbers libmpv takes. A rotation goes
 * through plan_rotation first, whose free part is then an input of video_filter_text. Everything
 * is computed from the arguments; the one thing modified is the `sent` array that picture_writes
 * gets from its caller, which must be kept between calls.
 */
#include "mpv/player_filters.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace vantrel {
namespace {

// Non-negative, with -0 and NaN as 0.
double non_negative(double value) { return value > 0.0 ? value : 0.0; }

}  // namespace

RotationPlan plan_rotation(double degrees) {
    // Adding 360 between the two remainders brings negative angles into range: -90 becomes 270.
    const double a = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
    const double b = std::fmod(a, 90.0);
    // Both ends are checked, since 89.97 and 90.03 each lie within 0.05 of a quarter turn.
    if (std::abs(b) < 0.05 || std::abs(90.0 - b) < 0.05) {
        const long long quarter_turns = std::llround(a / 90.0);
        // 359.97 rounds to 4 quarter turns, which the remainder turns from 360 into 0.
        return {fmt::format("{}", (quarter_turns * 90) % 360), 0.0f};
    }
    return {"0", static_cast<float>(a)};
}

std::string video_filter_text(const std::optional<CropPixels>& software_crop, float free_rotation,
                              bool flip_horizontal, bool flip_vertical) {
    std::vector<std::string> parts;
    // First in the chain, so its coordinates refer to the picture before the free rotation and the
    // flips.
    if (software_crop)
        parts.push_back(fmt::format("crop={}:{}:{}:{}", software_crop->width, software_crop->height, software_crop->x,
                                    software_crop->y));
    if (free_rotation > 0.05f) {
        const double radians = static_cast<double>(free_rotation) * 3.1415927 / 180.0;
        // rotw and roth enlarge the frame to hold the whole turned picture; the corners this opens
        // are filled with black.
        parts.push_back(
            fmt::format("lavfi=[rotate={0:.5f}:ow=rotw({0:.5f}):oh=roth({0:.5f}):fillcolor=black]", radians));
    }
    if (flip_horizontal) parts.emplace_back("hflip");
    if (flip_vertical) parts.emplace_back("vflip");
    return fmt::format("{}", fmt::join(parts, ","));
}

CropPixels even_crop(const CropPixels& crop) {
    // Clearing the lowest bit rounds down: 7 becomes 6, and -3 becomes -4.
    auto even = [](std::int32_t value) { return value & ~std::int32_t{1}; };
    // Keeps extents positive: 0 and 3 give 2, while 5 gives 4.
    auto even_extent = [&](std::int32_t value) { return even(value) < 4 ? 2 : even(value); };
    return {even_extent(crop.width), even_extent(crop.height), even(crop.x), even(crop.y)};
}

std::string crop_property_text(const CropPixels& crop) {
    return fmt::format("{}x{}+{}+{}", crop.width, crop.height, crop.x, crop.y);
}

std::string seek_time_text(double seconds) { return fmt::format("{:.4f}", non_negative(seconds)); }

double step_target_time(double time_pos, int frames, double rate) {
    // From 10 s, 5 frames at 25 per second land at 10.2 s; negative `frames` step back. The floor
    // on the rate also prevents a division by zero.
    return non_negative(time_pos + frames / std::max(rate, 1.0));
}

std::string ab_loop_point_text(double seconds) { return fmt::format("{:.3f}", non_negative(seconds)); }

std::string pitch_filter_text(int semitones) {
    if (semitones == 0) return {};
    // Twelve semitones double the pitch, so 12 gives 2.00000 and -12 gives 0.50000.
    return fmt::format("rubberband=pitch-scale={:.5f}", std::pow(2.0, semitones / 12.0));
}

double preview_volume(double volume) { return std::clamp(volume, 0.0, 200.0); }

std::array<double, 5> picture_property_values(const PreviewPicture& picture) {
    auto limited = [](double value) { return std::clamp(value, -100.0, 100.0); };
    // Saturation, contrast and gamma are neutral at 100, which maps to 0. A hue of 180 gives 100,
    // and a gamma of 150 gives 30.
    return {limited(picture.hue / 1.8), limited(picture.saturation - 100.0), limited(picture.brightness * 0.6),
            limited(picture.contrast - 100.0), limited((picture.gamma - 100.0) * 0.6)};
}

std::vector<PictureWrite> picture_writes(const PreviewPicture& picture, std::array<double, 5>& sent) {
    const auto values = picture_property_values(picture);
    std::vector<PictureWrite> writes;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Compared with the value last sent, so small changes add up: after 10, 10.004 is skipped
        // but 10.008 is written.
        if (std::abs(values[i] - sent[i]) <= 0.005) continue;
        writes.push_back({PICTURE_PROPERTIES[i], values[i]});
        sent[i] = values[i];
    }
    return writes;
}

}  // namespace vantrel
