/*
 * Walks the text from front to back: each turn decodes one sequence, lowers its code point and
 * encodes it again, or copies a single byte when decoding fails. Every turn removes at least one
 * byte, so the loop ends.
 */
#include "platform/unicode_lower_case.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "utf8_text.h"

namespace vantrel {
namespace {

// The process locale is left alone (it is "C", which only knows ASCII);
// glibc's C.UTF-8 carries the full Unicode case tables.
locale_t unicode_ctype() {
    // Created once, on first use, and kept until the process ends. If it cannot be created it
    // stays null, and lower() then changes ASCII letters only.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

char32_t lower(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    const locale_t locale = unicode_ctype();
    if (locale == static_cast<locale_t>(0)) return c;
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
}

struct Decoded {
    char32_t code_point;
    std::size_t length;
};

// The well-formed UTF-8 sequence at the front of `text`, if there is one.
std::optional<Decoded> decode(std::string_view text) {
    // `text` must not be empty, as its first byte is read at once.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) return Decoded{lead, 1};
    // 0xC0 and 0xC1 are left out because they could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        // Each following byte adds six bits: "É" is C3 89, so 3 becomes (3 << 6) | 9 = 0xC9.
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // The minimum refuses overlong forms: E0 80 80 decodes to 0, below 0x800. Surrogates and
    // values above 0x10FFFF are refused too.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    return Decoded{c, length};
}

}  // namespace

std::string unicode_lower_case(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto decoded = decode(utf8);
        if (!decoded) {
            out += utf8.front();
            utf8.remove_prefix(1);
            continue;
        }
        const char32_t lowered = lower(decoded->code_point);
        out += code_points_to_utf8(std::u32string_view(&lowered, 1));
        utf8.remove_prefix(decoded->length);
    }
    return out;
}

}  // namespace vantrel
