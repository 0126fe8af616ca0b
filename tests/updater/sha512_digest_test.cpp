/*
 * Checks the SHA-512 hasher and the strict Base64 reader behind digest texts. Hashes are compared
 * as Base64, against a published vector and against the test support's own SHA-512. The decoding
 * tests show that a text must be canonical and, for a digest, stand for exactly 64 bytes.
 */
#include "updater/sha512_digest.h"

#include <gtest/gtest.h>

#include <string>

#include "support/https_test_server.h"

namespace vantrel {
namespace {

// The size is passed along, so a zero byte inside the digest does not cut the string short.
std::string digest_bytes(const Sha512Digest& digest) {
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

TEST(Sha512Hasher, MatchesTheStandardVectorsAndTheOpensslProgram) {
    // FIPS 180-4 example "abc".
    Sha512Hasher abc;
    abc.update(std::string_view("abc"));
    EXPECT_EQ(test::base64_text(digest_bytes(abc.finish())),
              "3a81oZNherrMQXNJriBBMRLm+k6JqX6iCp7u5ktV05ohkpkqJ0/BqDa6PCOj/uu9RU1EI2Q86A4qmslPpUyknw==");

    // Fed in uneven pieces, the digest is the one of the whole.
    std::string content;
    // The byte pattern repeats after 251 bytes, which is out of step with the 128-byte blocks of
    // SHA-512, so a lost or swapped block changes the digest.
    for (int i = 0; i < 200'000; ++i) content += static_cast<char>(i * 7 % 251);
    Sha512Hasher pieces;
    // Pieces grow as 1, 4, 13, 40, 121 and so on, starting at 0, 1, 5, 18, 58, so they end inside
    // blocks and leave buffered bytes for the next update. The step adds the old size before
    // growing it, and substr clips the last piece.
    for (std::size_t at = 0, size = 1; at < content.size(); at += size, size = size * 3 + 1) {
        pieces.update(std::string_view(content).substr(at, size));
    }
    EXPECT_EQ(test::base64_text(digest_bytes(pieces.finish())), test::sha512_base64(content));
}

struct Base64Case {
    const char* label;
    std::string text;
    std::optional<std::string> bytes;
};

class DecodeBase64 : public testing::TestWithParam<Base64Case> {};

TEST_P(DecodeBase64, AcceptsOnlyCanonicalPaddedStandardBase64) {
    EXPECT_EQ(decode_base64(GetParam().text), GetParam().bytes);
}

// Leftover bits must be zero: Q is 010000, so "YQ==" is accepted, while R is 010001 and "YR==" is
// refused. An empty text is valid and gives zero bytes, not nullopt.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeBase64,
    testing::Values(Base64Case{"empty", "", std::string()}, Base64Case{"two_pads", "YQ==", std::string("a")},
                    Base64Case{"one_pad", "YWI=", std::string("ab")}, Base64Case{"no_pad", "YWJj", std::string("abc")},
                    Base64Case{"high_bytes", "+/+/", std::string("\xFB\xFF\xBF")},
                    Base64Case{"missing_padding", "YQ", std::nullopt},
                    Base64Case{"missing_one_pad", "YWI", std::nullopt},
                    Base64Case{"three_pads", "Y===", std::nullopt},
                    Base64Case{"pad_in_the_middle", "YQ==YQ==", std::nullopt},
                    Base64Case{"url_safe_alphabet", "-_-_", std::nullopt},
                    Base64Case{"non_canonical_bits", "YR==", std::nullopt},
                    Base64Case{"non_canonical_bits_one_pad", "YWJ=", std::nullopt},
                    Base64Case{"white_space", "YW Jj", std::nullopt}, Base64Case{"line_break", "YWJj\n", std::nullopt}),
    [](const testing::TestParamInfo<Base64Case>& info) { return std::string(info.param.label); });

TEST(Sha512FromBase64, WantsExactlySixtyFourBytes) {
    const std::string bytes64(64, '\x5A');
    const auto digest = sha512_from_base64(test::base64_text(bytes64));
    ASSERT_TRUE(digest);
    EXPECT_EQ(digest_bytes(*digest), bytes64);
    EXPECT_EQ(test::base64_text(bytes64).size(), 88u);

    // 65 bytes also encode to 88 characters, with one pad instead of two, so the length of the
    // text alone cannot tell them from 64; the decoded size must be checked.
    EXPECT_FALSE(sha512_from_base64(test::base64_text(std::string(63, '\x5A'))));
    EXPECT_FALSE(sha512_from_base64(test::base64_text(std::string(65, '\x5A'))));
    std::string url_safe = test::base64_text(std::string(64, '\xFB'));  // all '+' and '/'
    // Three bytes FB encode as "+/v7", so the swap changes the alphabet while length and padding
    // stay right.
    for (char& c : url_safe) c = c == '+' ? '-' : c == '/' ? '_' : c;
    EXPECT_FALSE(sha512_from_base64(url_safe));
    EXPECT_FALSE(sha512_from_base64(""));
}

}  // namespace
}  // namespace vantrel
