#include "utf8_text.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace vantrel {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at `pos`, or 0 with
// `ill_formed_length` set to the bytes that make up the maximal subpart to
// replace (at least 1).
std::size_t valid_sequence_length(std::string_view bytes, std::size_t pos, std::size_t& ill_formed_length) {
    // char may be signed; without the cast, bytes from 0x80 up could turn negative and fail the
    // range tests.
    const auto byte_at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte_at(pos);
    ill_formed_length = 1;
    if (lead < 0x80) return 1;

    std::size_t length = 0;
    // Only the second byte's range depends on the lead byte; later bytes are held to 0x80 to 0xBF.
    unsigned char second_min = 0x80;
    unsigned char second_max = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) second_min = 0xA0;  // overlong
        if (lead == 0xED) second_max = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) second_min = 0x90;  // overlong
        if (lead == 0xF4) second_max = 0x8F;  // above U+10FFFF
    } else {
        // A continuation byte without a lead, 0xC0 or 0xC1 (which could only start overlong
        // forms), or a byte above 0xF4.
        return 0;
    }

    for (std::size_t i = 1; i < length; ++i) {
        if (pos + i >= bytes.size()) {
            // The text ends inside a sequence: E2 82 at the end counts as 2 bytes and gets one
            // replacement.
            ill_formed_length = i;
            return 0;
        }
        const unsigned char next = byte_at(pos + i);
        const unsigned char min = i == 1 ? second_min : 0x80;
        const unsigned char max = i == 1 ? second_max : 0xBF;
        if (next < min || next > max) {
            // The offending byte is not counted, so it is read again as a possible lead: E2 41
            // gives a replacement and then "A".
            ill_formed_length = i;
            return 0;
        }
    }
    return length;
}

// The code point of the well-formed sequence of `length` bytes at `pos`.
char32_t decode_sequence(std::string_view bytes, std::size_t pos, std::size_t length) {
    const auto byte_at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[pos + i]); };
    static constexpr unsigned char LEAD_MASKS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code_point = byte_at(0) & LEAD_MASKS[length];
    for (std::size_t i = 1; i < length; ++i) code_point = (code_point << 6) | (byte_at(i) & 0x3F);
    return code_point;
}

// Calls visit(code_point, pos, length, well_formed) for each sequence in
// order; an ill-formed subpart comes as U+FFFD with well_formed false.
template <typename Visit>
void for_each_code_point(std::string_view bytes, Visit visit) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t ill_formed_length = 0;
        const std::size_t length = valid_sequence_length(bytes, pos, ill_formed_length);
        if (length > 0) {
            visit(decode_sequence(bytes, pos, length), pos, length, true);
            pos += length;
        } else {
            visit(U'\uFFFD', pos, ill_formed_length, false);
            pos += ill_formed_length;
        }
    }
}

}  // namespace

std::string to_valid_utf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for_each_code_point(bytes, [&](char32_t, std::size_t pos, std::size_t length, bool well_formed) {
        if (well_formed) {
            text.append(bytes.substr(pos, length));
        } else {
            text.append(kReplacement);
        }
    });
    return text;
}

std::string utf16_to_utf8(std::u16string_view units) {
    std::u32string code_points;
    code_points.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low_follows = i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (high && low_follows) {
            code_points.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            // code_points_to_utf8 writes a lone surrogate as U+FFFD.
            code_points.push_back(unit);
        }
    }
    return code_points_to_utf8(code_points);
}

std::u16string utf8_to_utf16(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size());
    for (char32_t c : utf8_to_code_points(bytes)) {
        if (c < 0x10000) {
            units.push_back(static_cast<char16_t>(c));
        } else {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return units;
}

namespace {

// Windows paths hold UTF-16 units in wchar_t, Linux paths bytes.
constexpr bool WIDE_PATHS = std::is_same_v<std::filesystem::path::value_type, wchar_t>;

template <typename Native>
std::string native_text(const Native& native) {
    if constexpr (std::is_same_v<typename Native::value_type, wchar_t>) {
        return utf16_to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(native.data()), native.size()));
    } else {
        return native;
    }
}

}  // namespace

std::string path_text(const std::filesystem::path& path) { return native_text(path.native()); }

std::string path_to_utf8(const std::filesystem::path& path) { return to_valid_utf8(path_text(path)); }

std::filesystem::path path_from_utf8(std::string_view text) {
    if constexpr (WIDE_PATHS) {
        const std::u16string units = utf8_to_utf16(text);
        return std::filesystem::path(std::wstring(units.begin(), units.end()));
    } else {
        return std::filesystem::path(std::string(text));
    }
}

bool is_valid_utf8(std::string_view bytes) {
    bool valid = true;
    for_each_code_point(bytes, [&](char32_t, std::size_t, std::size_t, bool well_formed) { valid &= well_formed; });
    return valid;
}

std::u32string utf8_to_code_points(std::string_view bytes) {
    std::u32string code_points;
    for_each_code_point(bytes, [&](char32_t code_point, std::size_t, std::size_t, bool) {
        code_points.push_back(code_point);
    });
    return code_points;
}

std::string code_points_to_utf8(std::u32string_view code_points) {
    std::string text;
    for (char32_t c : code_points) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = U'\uFFFD';
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (c >> 18));
            text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = text.size();
    std::size_t end = 0;
    for_each_code_point(text, [&](char32_t code_point, std::size_t pos, std::size_t length, bool well_formed) {
        if (well_formed && is_white_space(code_point)) return;
        begin = std::min(begin, pos);
        end = pos + length;
    });
    if (begin >= end) return {};
    return text.substr(begin, end - begin);
}

}  // namespace vantrel
