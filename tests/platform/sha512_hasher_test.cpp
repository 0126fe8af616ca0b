// The system's SHA-512 (OpenSSL on Linux, BCrypt on Windows) against known
// answers: the FIPS 180-4 examples, and a message one byte too long for its
// padding to fit its last block (digest from the openssl program).
#include "platform/sha512_hasher.h"

#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

namespace vantrel {
namespace {

struct KnownAnswer {
    const char* label;
    std::string message;
    const char* hex_digest;
};

const KnownAnswer KNOWN_ANSWERS[] = {
    {"empty", "",
     "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
    {"abc", "abc",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    {"two_blocks",
     "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
    {"padding_block", std::string(112, 'b'),
     "fd29e3caf85c0e469f0f157a3d8dad942e776c4cf8fcd1e10fc5592af6024ade7e2c163a127cee9f6053311cae50c40d682260c8f1d4d2b63608a55a66e44f1d"},
    {"million_a", std::string(1'000'000, 'a'),
     "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b"},
};

std::string hex(const Sha512Digest& digest) {
    std::string text;
    for (std::uint8_t byte : digest) text += fmt::format("{:02x}", byte);
    return text;
}

class Sha512KnownAnswers : public testing::TestWithParam<KnownAnswer> {};

TEST_P(Sha512KnownAnswers, InOnePieceAndInUnevenPieces) {
    const KnownAnswer& answer = GetParam();
    Sha512Hasher whole;
    whole.update(answer.message);
    EXPECT_EQ(hex(whole.finish()), answer.hex_digest);

    // Pieces of 0, 1, 3, 7, ... bytes cross every block boundary differently.
    Sha512Hasher pieces;
    const std::string_view message = answer.message;
    for (std::size_t at = 0, size = 0; at <= message.size(); at += size, size = size * 2 + 1) {
        pieces.update(message.substr(at, size));
    }
    EXPECT_EQ(hex(pieces.finish()), answer.hex_digest);
}

INSTANTIATE_TEST_SUITE_P(Fips, Sha512KnownAnswers, testing::ValuesIn(KNOWN_ANSWERS),
                         [](const testing::TestParamInfo<KnownAnswer>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vantrel
