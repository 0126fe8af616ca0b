/*
 * Repairs text that may not be valid UTF-8 and encodes single code points. to_valid_utf8 walks the
 * bytes with valid_sequence_length, which either accepts a whole sequence or says how many bytes
 * one replacement character stands for. path_to_utf8 goes through the same repair, while
 * append_utf8 encodes without checking its input.
 */
#include "utf8_text.h"

#include <cstddef>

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

}  // namespace

std::string to_valid_utf8(std::string_view bytes) {
    std::string text;
    // Enough for valid input; a replacement takes 3 bytes, so repaired text can grow beyond it.
    text.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t ill_formed_length = 0;
        const std::size_t length = valid_sequence_length(bytes, pos, ill_formed_length);
        if (length > 0) {
            text.append(bytes.substr(pos, length));
            pos += length;
        } else {
            text.append(kReplacement);
            // At least 1, so the loop moves on even over bytes it cannot use.
            pos += ill_formed_length;
        }
    }
    return text;
}

std::string path_to_utf8(const std::filesystem::path& path) {
    return to_valid_utf8(path.native());
}

void append_utf8(std::string& out, char32_t code_point) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        // U+20AC lands here: 0x20AC >> 12 is 2, giving E2, and the two lower groups of 6 bits give
        // 82 and AC.
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

}  // namespace vantrel
