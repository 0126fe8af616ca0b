/*
 * Checks the readers that turn typed text into numbers, and the trimming and case-blind comparison
 * that go with them. The readers return no value for text they reject, which leaves the fallback
 * to the caller. Whole numbers follow strict digit rules, while decimals accept exponents,
 * infinities and NaN; the decimal readers differ in whether a comma may stand for the point.
 */
#include "settings/settings_text.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

TEST(TrimWhiteSpace, RemovesAsciiAndUnicodeSpaceAtBothEnds) {
    EXPECT_EQ(trim_white_space(" \t\n\r\v\f720 \t"), "720");
    // The literals are split because a hex escape takes in as many hex digits as follow: "\xA042"
    // would be one oversized escape instead of a byte and two characters.
    EXPECT_EQ(trim_white_space("\xC2\xA0" "42\xE3\x80\x80"), "42");          // no-break space, ideographic space
    EXPECT_EQ(trim_white_space("\xE2\x80\xA8" "a b\xE2\x80\x89"), "a b");     // line separator, thin space
    EXPECT_EQ(trim_white_space("   "), "");
    EXPECT_EQ(trim_white_space(""), "");
}

TEST(TrimWhiteSpace, LeavesBrokenAndNonSpaceSequencesAlone) {
    EXPECT_EQ(trim_white_space("x\xE2\x80"), "x\xE2\x80");       // truncated sequence
    EXPECT_EQ(trim_white_space("\xA0x"), "\xA0x");               // lone continuation byte
    EXPECT_EQ(trim_white_space("\xC0\xA0x"), "\xC0\xA0x");       // overlong encoding of a space
    EXPECT_EQ(trim_white_space("x\xF0\x9F\x98\x80"), "x\xF0\x9F\x98\x80");  // emoji
    EXPECT_EQ(trim_white_space("\xE2\x80\x8B" "x"), "\xE2\x80\x8B" "x");    // zero width space is not white space
}

struct U32Case {
    std::string text;
    std::optional<std::uint32_t> expected;
};

TEST(ReadU32Text, FollowsTheIntegerRules) {
    // One leading plus is allowed and no minus, so even "-0" is refused. 4294967295 is the largest
    // 32-bit value; one more is rejected and does not wrap to 0.
    const U32Case cases[] = {
        {"720", 720},
        {"  720  ", 720},
        {"\t+720\n", 720},
        {"007", 7},
        {"0", 0},
        {"+0", 0},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"-5", std::nullopt},
        {"-0", std::nullopt},
        {"++5", std::nullopt},
        {"+-5", std::nullopt},
        {"12a0", std::nullopt},
        {"1.0", std::nullopt},
        {"1,0", std::nullopt},
        {"1 2", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"\xEF\xBC\x91", std::nullopt},  // fullwidth digit one
        {"\xC2\xA0" "64", 64},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_u32_text(c.text), c.expected) << "text: \"" << c.text << "\"";
    }
}

struct DecimalCase {
    std::string text;
    std::optional<double> expected;
};

// Needed because NaN is not equal to itself and -0.0 equals 0.0, so a plain comparison would fail
// on the first and overlook a lost sign on the second.
void expect_same_number(std::optional<double> actual, std::optional<double> expected, const std::string& text) {
    // A failed ASSERT leaves this helper and not the calling test, so the remaining rows still
    // run.
    ASSERT_EQ(actual.has_value(), expected.has_value()) << "text: \"" << text << "\"";
    if (!expected) return;
    if (std::isnan(*expected)) {
        EXPECT_TRUE(std::isnan(*actual)) << "text: \"" << text << "\"";
    } else {
        EXPECT_EQ(*actual, *expected) << "text: \"" << text << "\"";
        EXPECT_EQ(std::signbit(*actual), std::signbit(*expected)) << "text: \"" << text << "\"";
    }
}

TEST(ReadDecimalF64Text, AcceptsCommaAsPointAndTheFloatGrammar) {
    // Magnitude does not make a number unreadable: too large gives infinity and too small gives
    // zero, both keeping their sign. Digits and exponent are judged together, so "123456789e301",
    // about 1.2e309, is infinite although 1e301 alone would fit.
    const DecimalCase cases[] = {
        {"0.5", 0.5},
        {"0,5", 0.5},
        {" 2 ", 2.0},
        {"+1.5", 1.5},
        {"-1.5", -1.5},
        {"1,000", 1.0},  // every comma is a decimal point
        {"1,5,3", std::nullopt},
        {"1.5,3", std::nullopt},
        {".5", 0.5},
        {",5", 0.5},
        {"5.", 5.0},
        {"007.50", 7.5},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"2.5e+1", 25.0},
        {"-0", -0.0},
        {"inf", INF},
        {"-Infinity", -INF},
        {"+INF", INF},
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
        {"-nan", std::numeric_limits<double>::quiet_NaN()},
        {"1e400", INF},
        {"-1e400", -INF},
        {"123456789e301", INF},
        {"1e-400", 0.0},
        {"-0.0000001e-400", -0.0},
        {"1e99999999999999999999", INF},
        {"4.9e-324", 4.9e-324},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {".", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1 .5", std::nullopt},
        {"abc", std::nullopt},
        {"0x10", std::nullopt},
        {"1_000", std::nullopt},
        {"nan(1)", std::nullopt},
        {"infin", std::nullopt},
        {"1.5x", std::nullopt},
    };
    for (const auto& c : cases) expect_same_number(read_decimal_f64_text(c.text), c.expected, c.text);
}

TEST(ReadDecimalF32Text, ReadsAtSinglePrecision) {
    EXPECT_EQ(read_decimal_f32_text("0,5"), 0.5f);
    // Compared exactly: the result has to be the float nearest to 0.1, which differs from the
    // double 0.1.
    EXPECT_EQ(read_decimal_f32_text("0.1"), 0.1f);
    EXPECT_EQ(read_decimal_f32_text(" 2.1 "), 2.1f);
    EXPECT_EQ(read_decimal_f32_text("1e39"), std::numeric_limits<float>::infinity());  // beyond float range
    EXPECT_EQ(read_decimal_f32_text("1e-50"), 0.0f);
    ASSERT_TRUE(read_decimal_f32_text("nan").has_value());
    EXPECT_TRUE(std::isnan(*read_decimal_f32_text("nan")));
    EXPECT_EQ(read_decimal_f32_text("0.5.0"), std::nullopt);
    EXPECT_EQ(read_decimal_f32_text(""), std::nullopt);
}

TEST(ReadPointF64Text, RejectsTheComma) {
    const DecimalCase cases[] = {
        {"0.2", 0.2}, {" 5 ", 5.0}, {"+3", 3.0}, {"-3", -3.0}, {"1e2", 100.0},
        {"0,5", std::nullopt}, {"1,000", std::nullopt}, {"", std::nullopt}, {"five", std::nullopt},
    };
    for (const auto& c : cases) expect_same_number(read_point_f64_text(c.text), c.expected, c.text);
}

TEST(EqualIgnoringAsciiCase, ComparesLettersCaseBlindOnly) {
    EXPECT_TRUE(equal_ignoring_ascii_case("Mp4", "MP4"));
    // The × takes two bytes in UTF-8, which have to match exactly since they are not ASCII
    // letters.
    EXPECT_TRUE(equal_ignoring_ascii_case("custom (w×h)", "Custom (W×H)"));
    EXPECT_FALSE(equal_ignoring_ascii_case("Mp4", "Mp"));
    // '@' is 0x40 and the grave accent is 0x60, the same 0x20 apart as 'A' and 'a'. Ignoring that
    // bit without first checking for a letter would make them equal; '[' and '{' test the other
    // end of the range.
    EXPECT_FALSE(equal_ignoring_ascii_case("@", "`"));  // neighbours of the letter ranges
    EXPECT_FALSE(equal_ignoring_ascii_case("[", "{"));
}

}  // namespace
}  // namespace vantrel
