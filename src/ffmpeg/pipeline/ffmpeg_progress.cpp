/*
 * Turns one line of FFmpeg's progress output into a time, and a time into a fraction of the whole,
 * keeping no state between lines.
 */
#include "ffmpeg/pipeline/ffmpeg_progress.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vantrel {
namespace {

constexpr std::string_view OUT_TIME_KEY = "out_time_us=";

std::string_view trim(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

std::optional<std::int64_t> parse_out_time_us(std::string_view line) {
    if (!line.starts_with(OUT_TIME_KEY)) return std::nullopt;
    const auto value = trim(line.substr(OUT_TIME_KEY.size()));
    std::int64_t microseconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), microseconds);
    // from_chars stops without an error at the first character that is no digit, so "12x" would
    // pass as 12 if `end` were not compared.
    if (value.empty() || error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    return microseconds;
}

float progress_fraction(std::int64_t out_time_us, double duration_secs) {
    // fmax also turns an unknown (NaN) duration into the floor.
    const double fraction = static_cast<double>(out_time_us) / 1'000'000.0 / std::fmax(duration_secs, 0.1);
    // 5,000,000 µs of 20 s give 0.25; 20,000,000 µs give 1.0, which is cut to 0.99.
    return static_cast<float>(std::clamp(fraction, 0.0, 0.99));
}

}  // namespace vantrel
