// SipHash-1-3 with zero keys, fed piece by piece: a fast, well-mixed 64-bit
// fingerprint of in-memory values. Not for anything an attacker controls.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantrel {

class SipHash13 {
public:
    void write_bytes(const void* data, std::size_t size);

    void write_u64(std::uint64_t value);
    void write_bool(bool value) { write_u64(value ? 1 : 0); }
    void write_f64(double value) { write_u64(std::bit_cast<std::uint64_t>(value)); }
    void write_f32(float value) { write_u64(std::bit_cast<std::uint32_t>(value)); }
    // Length first, so that ("ab", "c") and ("a", "bc") differ.
    void write_text(std::string_view text);

    // The hash of everything written so far; writing may go on afterwards.
    std::uint64_t finish() const;

private:
    void compress(std::uint64_t word);
    void absorb_word(std::uint64_t word);  // eight bytes, little-endian
    void append_to_tail(unsigned char byte);

    std::uint64_t v0_ = 0x736f6d6570736575ULL;
    std::uint64_t v1_ = 0x646f72616e646f6dULL;
    std::uint64_t v2_ = 0x6c7967656e657261ULL;
    std::uint64_t v3_ = 0x7465646279746573ULL;
    std::uint64_t tail_ = 0;  // bytes not yet making a whole word, little-endian
    std::size_t tail_size_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace vantrel
