/*
 * Checks a streaming 64-bit hash against fixed reference values, then the rules callers rely on:
 * how a stream is split does not matter, typed writes have a fixed byte form, and finishing leaves
 * the stream usable. The helpers hash a whole text in one write, which serves as the yardstick for
 * the piecewise streams.
 */
#include "sip_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {
namespace {

std::uint64_t hash_bytes(const std::string& bytes) {
    SipHash13 hash;
    hash.write_bytes(bytes.data(), bytes.size());
    return hash.finish();
}

std::string counting_bytes(std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>(i);
    return bytes;
}

// Reference values of SipHash-1-3 with zero keys, as computed by an
// independent implementation (CPython's bytes hash with hash randomisation off).
TEST(SipHash13, MatchesReferenceValues) {
    // The lengths 1, 3, 8, 17, 15 and 64 cover inputs below, at and beyond the eight-byte word,
    // with and without a remainder.
    EXPECT_EQ(hash_bytes("a"), 0x407448d2b89b1813ULL);
    EXPECT_EQ(hash_bytes("abc"), 0xc03bc3a0042630f2ULL);
    EXPECT_EQ(hash_bytes("abcdefgh"), 0x3f7b849c0b8e35eaULL);
    EXPECT_EQ(hash_bytes("0123456789abcdef0"), 0xf738bb4f30801228ULL);
    EXPECT_EQ(hash_bytes(counting_bytes(15)), 0xf30eb725bb91c9eaULL);
    EXPECT_EQ(hash_bytes(counting_bytes(64)), 0x75e05fd5bbc870c6ULL);
}

TEST(SipHash13, PiecesGiveTheSameHashAsTheWhole) {
    const std::string bytes = counting_bytes(64);
    // The splits fall on and beside a word boundary; 0 and 64 make one of the pieces empty.
    for (std::size_t split : {0, 1, 7, 8, 9, 33, 63, 64}) {
        SipHash13 hash;
        hash.write_bytes(bytes.data(), split);
        hash.write_bytes(bytes.data() + split, bytes.size() - split);
        EXPECT_EQ(hash.finish(), 0x75e05fd5bbc870c6ULL) << split;
    }
}

TEST(SipHash13, TypedWritesAreLittleEndianWords) {
    SipHash13 words;
    words.write_u64(0x0706050403020100ULL);
    words.write_bool(true);
    // The lowest byte comes first, so the word equals the bytes 0 to 7. A bool also fills eight
    // bytes, and the explicit length keeps the zeros in the literal.
    EXPECT_EQ(words.finish(), hash_bytes(counting_bytes(8) + std::string("\1\0\0\0\0\0\0\0", 8)));

    // A word after a partial one straddles two compressed words.
    SipHash13 straddling;
    straddling.write_bytes("abc", 3);
    straddling.write_u64(0x0706050403020100ULL);
    straddling.write_bytes("xyz", 3);
    EXPECT_EQ(straddling.finish(), hash_bytes("abc" + counting_bytes(8) + "xyz"));

    SipHash13 a;
    a.write_f64(0.0);
    SipHash13 b;
    b.write_f64(-0.0);
    // The two zeros compare equal but differ in the sign bit, so the bits must be hashed, not the
    // numeric value.
    EXPECT_NE(a.finish(), b.finish());
}

TEST(SipHash13, TextsKeepTheirBoundaries) {
    SipHash13 a;
    a.write_text("ab");
    a.write_text("c");
    SipHash13 b;
    b.write_text("a");
    b.write_text("bc");
    // Both streams hold the letters "abc" and differ only in where the texts end.
    EXPECT_NE(a.finish(), b.finish());
}

TEST(SipHash13, FinishingDoesNotEndTheStream) {
    SipHash13 hash;
    hash.write_bytes("abc", 3);
    EXPECT_EQ(hash.finish(), 0xc03bc3a0042630f2ULL);
    hash.write_bytes("defgh", 5);
    EXPECT_EQ(hash.finish(), 0x3f7b849c0b8e35eaULL);
}

}  // namespace
}  // namespace vantrel
