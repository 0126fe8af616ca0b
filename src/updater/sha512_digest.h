// SHA-512 (FIPS 180-4) over a stream of bytes, and the digest as update
// manifests write it: standard Base64 of the 64 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrel {

using Sha512Digest = std::array<std::uint8_t, 64>;

class Sha512Hasher {
public:
    Sha512Hasher();
    ~Sha512Hasher();
    Sha512Hasher(const Sha512Hasher&) = delete;
    Sha512Hasher& operator=(const Sha512Hasher&) = delete;

    void update(std::span<const char> bytes);
    // The digest of everything fed so far; the hasher is spent afterwards.
    Sha512Digest finish();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

// The bytes of standard Base64 text (alphabet A-Z a-z 0-9 + /), with "="
// padding required and unused bits zero; none for anything else, including
// white space and the URL-safe alphabet.
std::optional<std::string> decode_base64(std::string_view text);

// The digest written as Base64 text; none unless it decodes to exactly 64 bytes.
std::optional<Sha512Digest> sha512_from_base64(std::string_view text);

}  // namespace vantrel
