/*
 * Reads numbers from typed text and compares texts without regard to ASCII case. The public float
 * readers trim the text, two of them also turn commas into points, and all end in read_float. That
 * function handles the sign and the special words itself, checks the shape of the rest and only
 * then converts it. Unreadable text gives none, never an exception.
 */
#include "settings/settings_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "utf8_text.h"

namespace vantrel {

namespace {

// One more than the decimal exponent of the number's leading digit (123 -> 3,
// 0.001 -> -2), enough to tell an overflow from an underflow. `number` is a
// nonzero plain number: digits, an optional point, an optional exponent.
long long decimal_magnitude(std::string_view number) {
    long long exponent = 0;
    if (const std::size_t e = number.find_first_of("eE"); e != std::string_view::npos) {
        std::string_view digits = number.substr(e + 1);
        const bool negative = digits.front() == '-';
        if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
        // The cap at every digit keeps an endless exponent from overflowing; the exact value no
        // longer matters at that size.
        for (const char d : digits) exponent = std::min(exponent * 10 + (d - '0'), 1'000'000'000LL);
        if (negative) exponent = -exponent;
        number = number.substr(0, e);
    }
    // Without a point, find returns npos and the minimum turns it into the length, which leaves
    // the fraction empty.
    const std::size_t point = std::min(number.find('.'), number.size());
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction = number.substr(std::min(point + 1, number.size()));
    const std::size_t whole_zeros = std::min(whole.find_first_not_of('0'), whole.size());
    // Leading zeros do not count: "1e400" gives 1 + 400 = 401, and "1e-400" gives 1 - 400 = -399.
    if (whole_zeros < whole.size()) return static_cast<long long>(whole.size() - whole_zeros) + exponent;
    const std::size_t fraction_zeros = std::min(fraction.find_first_not_of('0'), fraction.size());
    return exponent - static_cast<long long>(fraction_zeros);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t digit_run(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && is_digit(text[end])) ++end;
    return end - at;
}

// True when `text` (without sign) is digits with an optional point and an
// optional exponent, with at least one digit before the exponent.
bool is_plain_number(std::string_view text) {
    std::size_t at = digit_run(text, 0);
    std::size_t mantissa_digits = at;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction = digit_run(text, at + 1);
        mantissa_digits += fraction;
        at += 1 + fraction;
    }
    // ".5" and "5." both pass, as one side of the point is enough; "." alone, "e5" and an empty
    // text do not.
    if (mantissa_digits == 0) return false;
    if (at == text.size()) return true;
    if (text[at] != 'e' && text[at] != 'E') return false;
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponent_digits = digit_run(text, at);
    return exponent_digits > 0 && at + exponent_digits == text.size();
}

// Converts a whole text to a float or double. Infinity and NaN are valid results, so callers that
// cannot use them must test or clamp. Numbers too large or too small for the type still read, as
// infinity or zero.
template <class Float>
std::optional<Float> read_float(std::string_view text) {
    bool negative = false;
    // The sign is taken off here because from_chars does not accept a leading plus. As just one is
    // removed, "+-5" fails the shape check below.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const Float sign = negative ? Float(-1) : Float(1);
    if (equal_ignoring_ascii_case(text, "inf") || equal_ignoring_ascii_case(text, "infinity")) {
        return sign * std::numeric_limits<Float>::infinity();
    }
    if (equal_ignoring_ascii_case(text, "nan")) return std::numeric_limits<Float>::quiet_NaN();
    if (!is_plain_number(text)) return std::nullopt;

    Float value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // from_chars reports overflow and underflow with the same error and leaves value untouched, so
    // the magnitude decides: "1e400" becomes infinity and "1e-400" becomes zero.
    if (error == std::errc::result_out_of_range) {
        value = decimal_magnitude(text) > 0 ? std::numeric_limits<Float>::infinity() : Float(0);
    } else if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return sign * value;
}

// A comma is read as a decimal point, not as a thousands separator: "1,5" is 1.5 and "1,000" is 1,
// while "1,000.5" ends up with two points and does not read.
std::string commas_as_points(std::string_view text) {
    std::string copy(text);
    std::ranges::replace(copy, ',', '.');
    return copy;
}

}  // namespace

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    // Changes A to Z only, whatever the locale; bytes of non-ASCII characters must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

std::optional<std::uint32_t> read_u32_text(std::string_view text) {
    text = trim_white_space(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (!is_digit(c)) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checking after each digit keeps value far below the 64-bit limit however long the text
        // is. 4294967295 still reads; 4294967296 gives none.
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<double> read_decimal_f64_text(std::string_view text) {
    // The temporary string lives until the full expression ends, so the view passed to read_float
    // stays valid during the call.
    return read_float<double>(commas_as_points(trim_white_space(text)));
}

std::optional<float> read_decimal_f32_text(std::string_view text) {
    return read_float<float>(commas_as_points(trim_white_space(text)));
}

// Commas are not converted here, so "1,5" does not read; resolve_loop_seconds then uses its
// default length.
std::optional<double> read_point_f64_text(std::string_view text) {
    return read_float<double>(trim_white_space(text));
}

}  // namespace vantrel
