/*
 * Feeds bytes to an OpenSSL digest context that the constructor sets up, update extends and finish
 * closes.
 */
#include "platform/sha512_hasher.h"

#include <new>

#include <openssl/evp.h>

namespace vantrel {

struct Sha512Hasher::Context {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    // EVP_MD_CTX_free accepts null, so this also holds when the allocation failed.
    ~Context() { EVP_MD_CTX_free(md); }
};

Sha512Hasher::Sha512Hasher() : context_(std::make_unique<Context>()) {
    // Only a failed allocation inside OpenSSL can make this fail.
    if (context_->md == nullptr || EVP_DigestInit_ex(context_->md, EVP_sha512(), nullptr) != 1) throw std::bad_alloc();
}

// Defaulted here because unique_ptr can delete Context only where the type is complete.
Sha512Hasher::~Sha512Hasher() = default;

void Sha512Hasher::update(std::span<const char> bytes) {
    EVP_DigestUpdate(context_->md, bytes.data(), bytes.size());
}

Sha512Digest Sha512Hasher::finish() {
    Sha512Digest digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_->md, digest.data(), &length);
    return digest;
}

}  // namespace vantrel
