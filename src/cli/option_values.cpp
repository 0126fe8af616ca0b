/*
 * Reads the text of option values as booleans, numbers, crop rectangles and time ranges. The
 * simple readers return an empty optional for text they cannot read and leave the message to the
 * caller, while the time range reader words its own errors. The compound readers split the text
 * first and hand each part to a number reader, which trims it, so spaces around the separators do
 * no harm.
 */
#include "cli/option_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "number_parse.h"
#include "settings/settings_text.h"

namespace vantrel {

namespace {

// The parts of `text` between the separators, empty parts included.
std::vector<std::string_view> split(std::string_view text, char separator) {
    // There is one part more than there are separators: "1,,2" gives "1", "" and "2", and empty
    // text gives one empty part. The parts are views into the caller's text and must not outlive
    // it.
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    for (std::size_t found = text.find(separator); found != std::string_view::npos;
         found = text.find(separator, begin)) {
        parts.push_back(text.substr(begin, found - begin));
        begin = found + 1;
    }
    parts.push_back(text.substr(begin));
    return parts;
}

// The "-" between START and END: the first one after the first character
// that is not the sign of an exponent ("1e-3-2" splits after "1e-3").
std::size_t range_separator(std::string_view text) {
    // Starts at 1 so that a leading minus stays with START: "-1-2" splits into "-1" and "2", and
    // is then refused for its negative start, not as a malformed range.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '-' && text[i - 1] != 'e' && text[i - 1] != 'E') return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<bool> read_bool_value(std::string_view text) {
    text = trim_white_space(text);
    if (equal_ignoring_ascii_case(text, "true") || text == "1") return true;
    if (equal_ignoring_ascii_case(text, "false") || text == "0") return false;
    return std::nullopt;
}

std::optional<double> read_f64_value(std::string_view text) { return parse_decimal(trim_white_space(text)); }

std::optional<float> read_f32_value(std::string_view text) {
    const auto value = read_f64_value(text);
    // Checked before the cast, because converting a double beyond float's range is undefined
    // behaviour; 1e39 is refused here.
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<std::int32_t> read_i32_value(std::string_view text) {
    text = trim_white_space(text);
    // from_chars accepts a leading minus but no plus, so one plus is removed first: "+12" reads as
    // 12.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text.starts_with('+')) return std::nullopt;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The number must use up the whole text: "12px" stops at the "p" and is refused. 2147483648 is
    // refused through the error code, being one above the largest 32-bit value.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> read_u64_value(std::string_view text) {
    return parse_unsigned_integer(trim_white_space(text));
}

std::optional<CropRect> read_crop_value(std::string_view text) {
    const auto parts = split(text, ',');
    // Empty parts count too, so a trailing comma as in "1,2,3,4," makes five parts and is refused.
    if (parts.size() != 4) return std::nullopt;
    const auto x = read_f32_value(parts[0]);
    const auto y = read_f32_value(parts[1]);
    const auto w = read_f32_value(parts[2]);
    const auto h = read_f32_value(parts[3]);
    if (!x || !y || !w || !h) return std::nullopt;
    return CropRect{*x, *y, *w, *h};
}

std::expected<TimeRange, std::string> read_time_range(std::string_view text) {
    const std::string_view trimmed = trim_white_space(text);
    const std::size_t separator = range_separator(trimmed);
    if (separator == std::string_view::npos) {
        return std::unexpected(fmt::format("\"{}\" is not a range: expected START-END in seconds, e.g. 2.5-4", text));
    }
    const auto start = read_f64_value(trimmed.substr(0, separator));
    const auto end = read_f64_value(trimmed.substr(separator + 1));
    if (!start || !end) {
        return std::unexpected(
            fmt::format("\"{}\" is not a range: START and END must be numbers of seconds, e.g. 2.5-4", text));
    }
    if (*start < 0.0) return std::unexpected(fmt::format("\"{}\": the start must not be negative", text));
    // An empty range such as "4-4" is refused as well, so a returned range has a length above
    // zero.
    if (*end <= *start) return std::unexpected(fmt::format("\"{}\": the end must come after the start", text));
    return TimeRange{*start, *end};
}

}  // namespace vantrel
