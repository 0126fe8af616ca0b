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

constexpr std::size_t MAX_BASE_CHARACTERS = 160;
constexpr int MAX_NUMBERED_CANDIDATE = 9999;

struct CodePoint {
    char32_t value;
    std::string_view bytes;
};

// `text` must be valid UTF-8.
std::vector<CodePoint> code_points(std::string_view text) {
    std::vector<CodePoint> result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t value = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
        result.push_back({value, text.substr(pos, length)});
        pos += length;
    }
    return result;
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
    std::string upper(name.substr(0, name.find('.')));
    std::ranges::transform(upper, upper.begin(), ascii_upper);
    if (std::ranges::find(plain, upper) != plain.end()) return true;
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
           upper[3] <= '9';
}

std::filesystem::path path_from_utf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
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

    const auto first = std::ranges::find_if_not(kept, is_trimmed);
    const auto last = std::find_if_not(kept.rbegin(), std::make_reverse_iterator(first), is_trimmed).base();
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(last - first), MAX_BASE_CHARACTERS);

    std::string cleaned;
    for (auto it = first; it != first + static_cast<std::ptrdiff_t>(count); ++it) cleaned += it->bytes;
    // Trimming leaves no lone "." or "..".
    if (cleaned.empty()) cleaned = "compressed";
    if (is_reserved_device_name(cleaned)) return "_" + cleaned;
    return cleaned;
}

std::filesystem::path output_path(const std::filesystem::path& folder, std::string_view base,
                                  std::string_view extension) {
    const std::string cleaned = clean_output_base(base);
    const auto candidate = folder / path_from_utf8(fmt::format("{}.{}", cleaned, extension));
    if (!name_taken(candidate)) return candidate;
    for (int n = 1; n <= MAX_NUMBERED_CANDIDATE; ++n) {
        auto numbered = folder / path_from_utf8(fmt::format("{} ({}).{}", cleaned, n, extension));
        if (!name_taken(numbered)) return numbered;
    }
    return folder / path_from_utf8(fmt::format("{}_out.{}", cleaned, extension));
}

std::filesystem::path companion_audio_path(const std::filesystem::path& folder, std::string_view base) {
    return output_path(folder, fmt::format("{} (audio)", base), "mp3");
}

}  // namespace vantrel
