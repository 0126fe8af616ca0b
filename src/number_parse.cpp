/*
 * Converts text to numbers with std::from_chars, which ignores the locale and skips no white
 * space. Both parsers strip one "+" through without_plus, then accept a result only when the
 * conversion stopped exactly at the end, so "12 " and "3x" give nullopt and not 12 or 3.
 */
#include "number_parse.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace vantrel {

namespace {

// from_chars takes no "+"; drop one, but never in front of another sign.
std::optional<std::string_view> without_plus(std::string_view text) {
    if (!text.starts_with('+')) return text;
    text.remove_prefix(1);
    // Without this test "+-5" would lose its plus and pass as -5.
    if (text.starts_with('+') || text.starts_with('-')) return std::nullopt;
    return text;
}

}  // namespace

std::optional<double> parse_decimal(std::string_view text) {
    const auto unsigned_text = without_plus(text);
    if (!unsigned_text || unsigned_text->empty()) return std::nullopt;
    const char* end = unsigned_text->data() + unsigned_text->size();
    double value = 0.0;
    const auto [stop, error] = std::from_chars(unsigned_text->data(), end, value, std::chars_format::general);
    // from_chars reads "inf" and "nan" without an error, so isfinite has to refuse them.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> parse_unsigned_integer(std::string_view text) {
    const auto digits = without_plus(text);
    if (!digits || digits->empty() || digits->starts_with('-')) return std::nullopt;
    const char* end = digits->data() + digits->size();
    std::uint64_t value = 0;
    const auto [stop, error] = std::from_chars(digits->data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace vantrel
