/*
 * Reads a version text as three numbers, taking one part between dots at a time; text it cannot
 * read counts as 0 instead of being reported.
 */
#include "updater/version_number.h"

#include <charconv>

namespace vantrel {
namespace {

std::uint32_t leading_number(std::string_view part) {
    std::size_t digits = 0;
    while (digits < part.size() && part[digits] >= '0' && part[digits] <= '9') ++digits;
    std::uint32_t value = 0;
    // No digits gives invalid_argument and 4294967296 gives result_out_of_range; both end as 0.
    const auto [end, error] = std::from_chars(part.data(), part.data() + digits, value);
    return error == std::errc() && end == part.data() + digits ? value : 0;
}

}  // namespace

VersionNumber parse_version(std::string_view text) {
    while (text.starts_with('v')) text.remove_prefix(1);
    std::uint32_t numbers[3] = {0, 0, 0};
    for (std::uint32_t& number : numbers) {
        const std::size_t dot = text.find('.');
        number = leading_number(text.substr(0, dot));
        // "2.1" stops here on the second pass, leaving the third number 0.
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return {numbers[0], numbers[1], numbers[2]};
}

}  // namespace vantrel
