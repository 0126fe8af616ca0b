// Reading numbers that tools print as text, strictly: the whole text must be
// the number, with no white space around it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel {

// A finite decimal number: optional sign ("+" or "-"), digits with an optional
// fraction, optional exponent ("1", "-2.5", "+.5", "3e-2"). Texts such as
// "N/A", "inf", "nan", hexadecimal and values out of the double range are not
// numbers here, since no tool output means a usable value by them.
std::optional<double> parse_decimal(std::string_view text);

// An unsigned 64-bit integer: digits only with one optional leading "+", no
// overflow.
std::optional<std::uint64_t> parse_unsigned_integer(std::string_view text);

}  // namespace vantrel
