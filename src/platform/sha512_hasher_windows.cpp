#include "platform/sha512_hasher.h"

#include <algorithm>
#include <new>

#include <windows.h>

#include <bcrypt.h>

namespace vantrel {

struct Sha512Hasher::Context {
    BCRYPT_HASH_HANDLE hash = nullptr;
    ~Context() {
        if (hash != nullptr) BCryptDestroyHash(hash);
    }
};

namespace {

// Opened once and kept for the program's life: the provider may serve
// several hashes at once.
BCRYPT_ALG_HANDLE sha512_provider() {
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE opened = nullptr;
        if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA512_ALGORITHM, nullptr, 0)))
            return BCRYPT_ALG_HANDLE{nullptr};
        return opened;
    }();
    return provider;
}

}  // namespace

Sha512Hasher::Sha512Hasher() : context_(std::make_unique<Context>()) {
    // The hash object's memory is the system's (no buffer given).
    const BCRYPT_ALG_HANDLE provider = sha512_provider();
    if (provider == nullptr ||
        !BCRYPT_SUCCESS(BCryptCreateHash(provider, &context_->hash, nullptr, 0, nullptr, 0, 0)))
        throw std::bad_alloc();
}

Sha512Hasher::~Sha512Hasher() = default;

void Sha512Hasher::update(std::span<const char> bytes) {
    // BCryptHashData takes at most 4 GiB at a time.
    while (!bytes.empty()) {
        const auto piece = std::min<std::size_t>(bytes.size(), 1u << 30);
        BCryptHashData(context_->hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                       static_cast<ULONG>(piece), 0);
        bytes = bytes.subspan(piece);
    }
}

Sha512Digest Sha512Hasher::finish() {
    Sha512Digest digest{};
    BCryptFinishHash(context_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
    return digest;
}

}  // namespace vantrel
