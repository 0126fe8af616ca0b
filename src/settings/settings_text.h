// Reading the numbers the user types into the settings' text boxes. Every text
// is trimmed of white space first (Unicode white space, as typed or pasted).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "utf8_text.h"  // trim_white_space

namespace vantrel {

// True when the texts are equal with ASCII letters compared case-blind.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

// An unsigned 32-bit decimal: one optional leading "+", then digits only, no
// overflow. Empty text, a sign alone, "-", letters and decimal points fail.
std::optional<std::uint32_t> read_u32_text(std::string_view text);

// A decimal where "," may stand for ".": every comma becomes a point, then the
// text is read as a floating-point number (optional sign, fraction, exponent,
// "inf", "infinity", "nan"; values beyond the range become infinite).
std::optional<double> read_decimal_f64_text(std::string_view text);
std::optional<float> read_decimal_f32_text(std::string_view text);

// A floating-point number with "." as the only decimal point; a comma fails.
std::optional<double> read_point_f64_text(std::string_view text);

}  // namespace vantrel
