// SHA-512 (FIPS 180-4) over a stream of bytes, with what the system provides
// (Linux: OpenSSL's EVP interface; Windows: BCrypt).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace vantrel {

using Sha512Digest = std::array<std::uint8_t, 64>;

class Sha512Hasher {
public:
    // Throws std::bad_alloc when the system cannot set up a digest.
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

}  // namespace vantrel
