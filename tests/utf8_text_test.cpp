/*
 * Tests the conversion of arbitrary bytes and file paths to valid UTF-8, and the encoding of
 * single code points. Well-formed text passes through unchanged, and ill-formed bytes become
 * U+FFFD.
 */
#include "utf8_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace vantrel {
namespace {

// U+FFFD, the replacement character, in its three UTF-8 bytes.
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

// Makes the expected run of replacement characters, so a case states how many it wants.
std::string fffd(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += kFffd;
    return text;
}

// A sequence cut short after a valid start is replaced once: E2 82 gives one mark. Where the
// second byte is already impossible, each byte gets its own: E0 80 AF gives three, since E0 needs
// A0 to BF next. The literal is split before "A" because a hex escape would take in that letter as
// a digit, and the NUL case passes its length because the string would otherwise end at the NUL.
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
    // The literal is split here too, as the c of "clip" is a hex digit.
    EXPECT_EQ(path_to_utf8("/videos/\xFF" "clip.mp4"), std::string("/videos/") + kFffd + "clip.mp4");
}

TEST(AppendUtf8, EncodesEachLengthUpToItsBoundary) {
    // The values sit on both sides of each change in length: 7F and 80, 7FF and 800, FFFF and
    // 10000, up to the last code point, 10FFFF.
    const std::pair<char32_t, std::string> cases[] = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFD, kFffd},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F4C2, "\xF0\x9F\x93\x82"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [code_point, encoded] : cases) {
        // Starting with "x" shows that the text already there is kept.
        std::string out = "x";
        append_utf8(out, code_point);
        EXPECT_EQ(out, "x" + encoded) << std::hex << static_cast<unsigned>(code_point);
    }
}

}  // namespace
}  // namespace vantrel
