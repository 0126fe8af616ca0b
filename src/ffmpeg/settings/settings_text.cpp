/*
 * Reads numbers typed or stored as text, independent of the locale. Each reader first trims
 * Unicode white space from both ends; the decimal readers may then turn commas into points before
 * read_float checks the syntax and converts. That check comes before the library conversion, so
 * the accepted spellings are decided here. Values too large or too small for the type become
 * infinity or zero, while the integer reader refuses what does not fit.
 */
#include "ffmpeg/settings/settings_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "utf8_text.h"

namespace vantrel {

namespace {

// The code point encoded by `bytes` when they are exactly one well-formed
// UTF-8 sequence; white space never needs more than three bytes.
std::optional<char32_t> single_code_point(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto continuation = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
    if (bytes.size() == 1 && byte(0) < 0x80) return byte(0);
    // Lead bytes 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII
    // characters.
    if (bytes.size() == 2 && byte(0) >= 0xC2 && byte(0) <= 0xDF && continuation(1)) {
        return static_cast<char32_t>(((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F));
    }
    if (bytes.size() == 3 && (byte(0) & 0xF0) == 0xE0 && continuation(1) && continuation(2)) {
        const auto c = static_cast<char32_t>(((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
        // A smaller value would fit in two bytes, so the three-byte form is overlong and refused.
        if (c >= 0x800) return c;
    }
    return std::nullopt;
}

std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    // Stray continuation bytes also land here; single_code_point takes no four-byte input, so they
    // end up as not white space.
    return 4;
}

// Length of the white space character at the front of `text`, or 0.
std::size_t leading_space_length(std::string_view text) {
    const std::size_t length = sequence_length(static_cast<unsigned char>(text.front()));
    if (length > text.size()) return 0;
    const auto c = single_code_point(text.substr(0, length));
    return c && is_unicode_white_space(*c) ? length : 0;
}

// Length of the white space character at the back of `text`, or 0.
std::size_t trailing_space_length(std::string_view text) {
    // Steps back over at most two continuation bytes to find the lead byte. For U+3000, stored as
    // E3 80 80, it moves from the last byte to the E3 and the result is 3. The text must not be
    // empty.
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 3 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const auto c = single_code_point(text.substr(start));
    return c && is_unicode_white_space(*c) ? text.size() - start : 0;
}

// One more than the decimal exponent of the number's leading digit (123 -> 3,
// 0.001 -> -2), enough to tell an overflow from an underflow. `number` is a
// nonzero plain number: digits, an optional point, an optional exponent.
long long decimal_magnitude(std::string_view number) {
    long long exponent = 0;
    if (const std::size_t e = number.find_first_of("eE"); e != std::string_view::npos) {
        std::string_view digits = number.substr(e + 1);
        const bool negative = digits.front() == '-';
        if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
        // The cap keeps a very long exponent from overflowing the integer while leaving it far
        // outside any float's range.
        for (const char d : digits) exponent = std::min(exponent * 10 + (d - '0'), 1'000'000'000LL);
        if (negative) exponent = -exponent;
        number = number.substr(0, e);
    }
    // With no point, find returns npos; the clamps here and below then make the whole text the
    // integer part and leave the fraction empty.
    const std::size_t point = std::min(number.find('.'), number.size());
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction = number.substr(std::min(point + 1, number.size()));
    const std::size_t whole_zeros = std::min(whole.find_first_not_of('0'), whole.size());
    // Leading zeros do not count: "0012e5" has two digits left and gives 2 + 5 = 7.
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
    // Digits may be missing on one side of the point but not on both: "5." and ".5" pass, "." and
    // "e5" do not.
    std::size_t at = digit_run(text, 0);
    std::size_t mantissa_digits = at;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction = digit_run(text, at + 1);
        mantissa_digits += fraction;
        at += 1 + fraction;
    }
    if (mantissa_digits == 0) return false;
    if (at == text.size()) return true;
    if (text[at] != 'e' && text[at] != 'E') return false;
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponent_digits = digit_run(text, at);
    // The exponent needs a digit and must reach the end of the text, so "1e" and "1e5x" are
    // refused.
    return exponent_digits > 0 && at + exponent_digits == text.size();
}

template <class Float>
std::optional<Float> read_float(std::string_view text) {
    bool negative = false;
    // The sign is taken off by hand because from_chars does not accept a leading plus. Only one is
    // removed, so "+-5" fails the syntax check below.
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
    // from_chars leaves the value untouched when out of range and does not say in which direction.
    // The magnitude decides: "1e400" as a double gives 401 and becomes infinity, "1e-400" gives
    // -399 and becomes 0.
    if (error == std::errc::result_out_of_range) {
        value = decimal_magnitude(text) > 0 ? std::numeric_limits<Float>::infinity() : Float(0);
    } else if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return sign * value;
}

// Every comma becomes a point, so "1,5" reads as 1.5 and "1,234" as 1.234, not as a thousand.
// "1,234.5" ends up with two points and is refused.
std::string commas_as_points(std::string_view text) {
    std::string copy(text);
    std::ranges::replace(copy, ',', '.');
    return copy;
}

}  // namespace

// Only A to Z are folded; bytes of non-ASCII characters must match exactly.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

// Removes one whole character at a time, so a multi-byte space is never cut in half. The result is
// a view into the caller's text and lives no longer than that does.
std::string_view trim_white_space(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = leading_space_length(text);
        if (length == 0) break;
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        const std::size_t length = trailing_space_length(text);
        if (length == 0) break;
        text.remove_suffix(length);
    }
    return text;
}

std::optional<std::uint32_t> read_u32_text(std::string_view text) {
    text = trim_white_space(text);
    // One plus is allowed; a minus fails the digit test, and a plus alone leaves an empty text.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (!is_digit(c)) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checking after each digit keeps the 64-bit value from overflowing however long the text
        // is. 4294967295 passes and 4294967296 is refused, while leading zeros are harmless.
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<double> read_decimal_f64_text(std::string_view text) {
    // The temporary copy lives until the end of this full expression, so the view read_float gets
    // stays valid throughout the call.
    return read_float<double>(commas_as_points(trim_white_space(text)));
}

std::optional<float> read_decimal_f32_text(std::string_view text) {
    return read_float<float>(commas_as_points(trim_white_space(text)));
}

// Commas are not converted here, so "1,5" is refused.
std::optional<double> read_point_f64_text(std::string_view text) {
    return read_float<double>(trim_white_space(text));
}

}  // namespace vantrel
