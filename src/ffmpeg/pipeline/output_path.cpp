/*
 * Turns text into a usable file name and finds one not yet taken in a folder. output_path cleans
 * the base once, then asks candidate_name for number 0, 1, 2 and so on until nothing has that
 * name. Cleaning and cutting go over whole characters of text first made valid UTF-8, so neither
 * leaves half a character behind. No name is held, so one found free is free only at that moment.
 */
#include "ffmpeg/pipeline/output_path.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "utf8_text.h"

namespace vantrel {
namespace {

// Counted in characters, so 160 of them can still take 640 bytes; candidate_name cuts again by
// bytes.
constexpr std::size_t MAX_BASE_CHARACTERS = 160;
// File systems count bytes: 255 of them for a name, whatever the characters.
constexpr std::size_t MAX_NAME_BYTES = 255;

struct CodePoint {
    char32_t value;
    // Points into the decoded text, which must outlive the code point.
    std::string_view bytes;
};

// `text` must be valid UTF-8.
std::vector<CodePoint> code_points(std::string_view text) {
    std::vector<CodePoint> result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        // The lead byte alone gives the length, which holds only for valid UTF-8. For C3 A9 the
        // length is 2, and (0x03 << 6) | 0x29 gives U+00E9.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t value = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
        result.push_back({value, text.substr(pos, length)});
        pos += length;
    }
    return result;
}

// Longer parts in parentheses are the user's words, which may be cut.
constexpr std::size_t MAX_MARK_BYTES = 16;

// The short parts in parentheses a name ends with, as " (1)" or
// " (1) (audio)", or nothing.
std::string_view marks_at_end(std::string_view name) {
    // Moves back one mark per turn: in "clip (1) (audio)" start goes from 16 to 8 to 4, then stops
    // at the "p".
    std::size_t start = name.size();
    while (start > 0 && name[start - 1] == ')') {
        const auto open = name.rfind(" (", start - 1);
        if (open == std::string_view::npos) break;
        const std::string_view inside = name.substr(open + 2, start - 1 - open - 2);
        if (inside.empty() || inside.size() > MAX_MARK_BYTES || inside.find_first_of("()") != std::string_view::npos)
            break;
        start = open;
    }
    return name.substr(start);
}

bool is_control(char32_t c) { return c < 32 || (c >= 127 && c <= 159); }

// Characters Windows refuses in file names, besides the controls.
bool is_forbidden(char32_t c) {
    constexpr std::u32string_view forbidden = U"\"*/:<>?\\|";
    return forbidden.find(c) != std::u32string_view::npos;
}

bool is_trimmed(const CodePoint& c) { return c.value == U'.' || is_white_space(c.value); }

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_reserved_device_name(std::string_view name) {
    constexpr std::array<std::string_view, 4> plain = {"CON", "PRN", "AUX", "NUL"};
    // Without a dot, find gives npos and the whole name is compared; "con.old" is compared as
    // "CON".
    std::string upper(name.substr(0, name.find('.')));
    std::ranges::transform(upper, upper.begin(), ascii_upper);
    if (std::ranges::find(plain, upper) != plain.end()) return true;
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
           upper[3] <= '9';
}

// Anything by that name counts, even a dangling link: FFmpeg would write through it.
bool name_taken(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

std::string clean_output_base(std::string_view base) {
    const std::string valid = to_valid_utf8(base);
    std::vector<CodePoint> kept;
    for (const CodePoint& c : code_points(valid)) {
        if (is_control(c.value)) continue;
        kept.push_back(is_forbidden(c.value) ? CodePoint{U'_', "_"} : c);
    }

    // Trimming follows the dropping of controls, so a space behind a leading control character
    // goes too.
    const auto first = std::ranges::find_if_not(kept, is_trimmed);
    // The backward search ends at first, so a base of only dots and spaces gives a count of 0, not
    // a negative one.
    const auto last = std::find_if_not(kept.rbegin(), std::make_reverse_iterator(first), is_trimmed).base();
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(last - first), MAX_BASE_CHARACTERS);

    std::string cleaned;
    for (auto it = first; it != first + static_cast<std::ptrdiff_t>(count); ++it) cleaned += it->bytes;
    // Trimming leaves no lone "." or "..".
    if (cleaned.empty()) cleaned = "compressed";
    // Tested last, because trimming can lay a device name bare: " con" becomes "con", then "_con".
    if (is_reserved_device_name(cleaned)) return "_" + cleaned;
    return cleaned;
}

std::string candidate_name(std::string_view cleaned_base, std::string_view extension, int number) {
    const std::string tail = number == 0                        ? fmt::format(".{}", extension)
                             : number <= LAST_NUMBERED_CANDIDATE ? fmt::format(" ({}).{}", number, extension)
                                                                 : fmt::format("_out.{}", extension);
    // Must stay alive to the end, since the kept end and the head are views into it.
    const std::string valid = to_valid_utf8(cleaned_base);
    // A base that ends in its own marks, as "clip (1) (audio)", keeps them whole.
    const std::string_view kept_end = marks_at_end(valid);
    const std::string_view head = std::string_view(valid).substr(0, valid.size() - kept_end.size());
    const std::size_t fixed = tail.size() + kept_end.size();
    // With "mp4" and number 12 the tail " (12).mp4" takes 9 bytes, leaving 246, or 82 three-byte
    // characters. The test keeps the unsigned subtraction from wrapping round.
    const std::size_t room = MAX_NAME_BYTES > fixed ? MAX_NAME_BYTES - fixed : 0;
    std::string name;
    for (const CodePoint& c : code_points(head)) {
        // Stops at the first character that does not fit, so no shorter one after it is pulled
        // forward.
        if (name.size() + c.bytes.size() > room) break;
        name += c.bytes;
    }
    return name + std::string(kept_end) + tail;
}

std::filesystem::path output_path(const std::filesystem::path& folder, std::string_view base,
                                  std::string_view extension) {
    const std::string cleaned = clean_output_base(base);
    for (int number = 0; number <= LAST_NUMBERED_CANDIDATE; ++number) {
        auto candidate = folder / path_from_utf8(candidate_name(cleaned, extension, number));
        if (!name_taken(candidate)) return candidate;
    }
    return folder / path_from_utf8(candidate_name(cleaned, extension, LAST_NUMBERED_CANDIDATE + 1));
}

std::string companion_audio_base(std::string_view base) { return fmt::format("{} (audio)", base); }

// Numbered by the MP3 names alone, so its number can differ from the video's.
std::filesystem::path companion_audio_path(const std::filesystem::path& folder, std::string_view base) {
    return output_path(folder, companion_audio_base(base), "mp3");
}

}  // namespace vantrel
