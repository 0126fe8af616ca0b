/*
 * Computes a 64-bit SipHash over a stream, with one round per word and three at the end. Bytes
 * that do not fill a word wait in a little-endian tail of at most seven; each full word is mixed
 * into the four state words. The hash depends on the bytes written, not on how write_bytes calls
 * split them.
 */
#include "sip_hash.h"

namespace vantrel {
namespace {

struct State {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
};

// Goes from the last byte down, so that bytes[0] ends lowest whatever the machine's byte order.
std::uint64_t load_le64(const unsigned char* bytes) {
    std::uint64_t word = 0;
    for (int i = 7; i >= 0; --i) word = (word << 8) | bytes[i];
    return word;
}

}  // namespace

void SipHash13::compress(std::uint64_t word) {
    State s{v0_, v1_, v2_, v3_ ^ word};
    s.round();
    v0_ = s.v0 ^ word;
    v1_ = s.v1;
    v2_ = s.v2;
    v3_ = s.v3;
}

void SipHash13::absorb_word(std::uint64_t word) {
    // This branch is required: with an empty tail, 64 - shift below would be 64, an undefined
    // shift for a 64-bit value.
    if (tail_size_ == 0) {
        compress(word);
        return;
    }
    // The word completes the pending bytes; its high bytes become the new tail.
    const unsigned shift = 8 * static_cast<unsigned>(tail_size_);
    compress(tail_ | (word << shift));
    // With three bytes pending, shift is 24: five bytes of the word were used and word >> 40 keeps
    // the other three, so tail_size_ stays the same.
    tail_ = word >> (64 - shift);
}

void SipHash13::append_to_tail(unsigned char byte) {
    tail_ |= static_cast<std::uint64_t>(byte) << (8 * tail_size_);
    if (++tail_size_ == 8) {
        compress(tail_);
        tail_ = 0;
        tail_size_ = 0;
    }
}

void SipHash13::write_bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    length_ += size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) absorb_word(load_le64(bytes + i));
    for (; i < size; ++i) append_to_tail(bytes[i]);
}

void SipHash13::write_u64(std::uint64_t value) {
    length_ += 8;
    absorb_word(value);
}

void SipHash13::write_text(std::string_view text) {
    write_u64(text.size());
    write_bytes(text.data(), text.size());
}

std::uint64_t SipHash13::finish() const {
    // Only the length modulo 256 survives the shift; it fills the top byte, which a tail of at
    // most seven bytes leaves free.
    const std::uint64_t last = (length_ << 56) | tail_;
    State s{v0_, v1_, v2_, v3_ ^ last};
    s.round();
    s.v0 ^= last;
    s.v2 ^= 0xff;
    s.round();
    s.round();
    s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace vantrel
