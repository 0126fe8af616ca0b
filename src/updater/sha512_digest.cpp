#include "updater/sha512_digest.h"

#include <algorithm>

namespace vantrel {
namespace {

// The 6-bit value of a Base64 character, or -1.
int base64_value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<std::string> decode_base64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    const std::string_view data = text.substr(0, text.size() - padding);
    if (!std::ranges::all_of(data, [](char c) { return base64_value(c) >= 0; })) return std::nullopt;

    std::string bytes;
    // Old bits shift out at the top; only the low bit_count bits still wait for output.
    std::uint32_t bits = 0;
    int bit_count = 0;
    for (char c : data) {
        bits = (bits << 6) | static_cast<std::uint32_t>(base64_value(c));
        bit_count += 6;
        // "TQ==" gives 19 and 16, so bits is 1232 after 12 bits: 1232 >> 4 is 77, "M", and the 4
        // bits left are zero. "TR==" leaves a 1 and is refused below.
        if (bit_count >= 8) {
            bit_count -= 8;
            bytes += static_cast<char>((bits >> bit_count) & 0xFF);
        }
    }
    // Canonical form: the bits left over after the last whole byte are zero.
    if ((bits & ((1u << bit_count) - 1)) != 0) return std::nullopt;
    return bytes;
}

std::optional<Sha512Digest> sha512_from_base64(std::string_view text) {
    const auto bytes = decode_base64(text);
    if (!bytes || bytes->size() != Sha512Digest{}.size()) return std::nullopt;
    Sha512Digest digest{};
    std::ranges::copy(*bytes, digest.begin());
    return digest;
}

}  // namespace vantrel
