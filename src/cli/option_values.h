// Typed values read from command-line text. Each reader takes the whole text
// (white space around it is allowed) and fails on anything else.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "settings/compression_settings.h"

namespace vantrel {

// "true", "false", "1" or "0", ignoring ASCII case.
std::optional<bool> read_bool_value(std::string_view text);

// A finite decimal number with "." as the decimal point ("1.5", "-2", "3e-2").
std::optional<double> read_f64_value(std::string_view text);

// As read_f64_value, and finite as a 32-bit float too.
std::optional<float> read_f32_value(std::string_view text);

// A whole number with an optional sign, within the 32-bit signed range.
std::optional<std::int32_t> read_i32_value(std::string_view text);

// A whole number with an optional "+", within the unsigned 64-bit range.
std::optional<std::uint64_t> read_u64_value(std::string_view text);

// "X,Y,W,H": four decimal numbers, fractions of the source frame.
std::optional<CropRect> read_crop_value(std::string_view text);

// A section of the source timeline in seconds.
struct TimeRange {
    double start = 0.0;
    double end = 0.0;

    bool operator==(const TimeRange&) const = default;
};

// "START-END" in seconds, with 0 <= START < END; the error says what is wrong.
std::expected<TimeRange, std::string> read_time_range(std::string_view text);

}  // namespace vantrel
