#include "utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

constexpr const char* kFffd = "\xEF\xBF\xBD";

struct Utf8Case {
    const char* label;
    std::string bytes;
    std::string text;
};

class ToValidUtf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(ToValidUtf8, ReplacesEachIllFormedSubpartOnce) {
    EXPECT_EQ(to_valid_utf8(GetParam().bytes), GetParam().text);
}

std::string fffd(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += kFffd;
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToValidUtf8,
    testing::Values(Utf8Case{"empty", "", ""},
                    Utf8Case{"ascii", "clip 01.mp4", "clip 01.mp4"},
                    Utf8Case{"multibyte_kept", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
                    Utf8Case{"embedded_nul_kept", std::string("a\0b", 3), std::string("a\0b", 3)},
                    Utf8Case{"lone_continuation", "a\x80z", "a" + fffd(1) + "z"},
                    Utf8Case{"latin1_byte", "caf\xE9.mp4", "caf" + fffd(1) + ".mp4"},
                    Utf8Case{"truncated_at_end", "ab\xC3", "ab" + fffd(1)},
                    Utf8Case{"truncated_three_byte_is_one", "\xE2\x82" "A", fffd(1) + "A"},
                    Utf8Case{"truncated_four_byte_is_one", "\xF0\x9F\x98", fffd(1)},
                    Utf8Case{"overlong_two_byte", "\xC0\xAF", fffd(2)},
                    Utf8Case{"overlong_three_byte", "\xE0\x80\xAF", fffd(3)},
                    Utf8Case{"surrogate", "\xED\xA0\x80", fffd(3)},
                    Utf8Case{"above_unicode_range", "\xF4\x90\x80\x80", fffd(4)},
                    Utf8Case{"invalid_lead_bytes", "\xFE\xFF", fffd(2)},
                    Utf8Case{"last_valid_code_point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.label); });

TEST(PathToUtf8, KeepsValidNamesAndReplacesInvalidBytes) {
    EXPECT_EQ(path_to_utf8("/videos/f\xC3\xA9te.mp4"), "/videos/f\xC3\xA9te.mp4");
    EXPECT_EQ(path_to_utf8("/videos/\xFF" "clip.mp4"), std::string("/videos/") + kFffd + "clip.mp4");
}

TEST(IsValidUtf8, AcceptsWellFormedTextOnly) {
    EXPECT_TRUE(is_valid_utf8(""));
    EXPECT_TRUE(is_valid_utf8("version: 2.1.0\n"));
    EXPECT_TRUE(is_valid_utf8("caf\xC3\xA9 \xF0\x9F\x98\x80"));
    EXPECT_FALSE(is_valid_utf8("caf\xE9"));
    EXPECT_FALSE(is_valid_utf8("ab\xC3"));
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));  // surrogate
}

TEST(CodePoints, DecodeOneCharacterPerCodePointAndEncodeBack) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀
    EXPECT_EQ(utf8_to_code_points(text), (std::u32string{U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}));
    EXPECT_EQ(code_points_to_utf8(utf8_to_code_points(text)), text);
    // Ill-formed bytes are one U+FFFD per maximal subpart, as in to_valid_utf8.
    EXPECT_EQ(utf8_to_code_points("x\xE2\x82y"), (std::u32string{U'x', U'\uFFFD', U'y'}));
    // Values that are no characters are written as U+FFFD.
    EXPECT_EQ(code_points_to_utf8(std::u32string{char32_t{0xD800}, char32_t{0x110000}}), fffd(2));
}

TEST(IsWhiteSpace, FollowsTheUnicodeWhiteSpaceProperty) {
    for (char32_t c : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x2029,
                       0x202F, 0x205F, 0x3000}) {
        EXPECT_TRUE(is_white_space(c)) << std::hex << static_cast<unsigned>(c);
    }
    for (char32_t c : {0x08, 0x0E, 0x1F, 0x21, 0x200B, 0x180E, 0xFEFF, 0x2060}) {
        EXPECT_FALSE(is_white_space(c)) << std::hex << static_cast<unsigned>(c);
    }
}

}  // namespace
}  // namespace vantrel
