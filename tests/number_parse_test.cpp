/*
 * Runs tables of texts through the two number parsers and compares each result with an optional,
 * so a refused text has to come back as nullopt and cannot pass as zero. Both parsers must use up
 * the whole text or refuse it: blanks at either end, a lone sign and trailing characters all lead
 * to nullopt. The decimal parser takes a sign, a fraction and an exponent, while the integer
 * parser takes digits after at most one plus.
 */
#include "number_parse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vantrel {
namespace {

struct DecimalCase {
    std::string text;
    std::optional<double> value;
};

class ParseDecimal : public testing::TestWithParam<DecimalCase> {};

TEST_P(ParseDecimal, ReadsTheWholeTextOrNothing) {
    EXPECT_EQ(parse_decimal(GetParam().text), GetParam().value) << "text: \"" << GetParam().text << "\"";
}

// Values are compared exactly, without a tolerance. "1e999" is well formed but exceeds the range
// of a double, so it must be refused and not become infinity. "+-1" catches a parser that strips
// the plus and then accepts the minus.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDecimal,
    testing::Values(DecimalCase{"10.000000", 10.0}, DecimalCase{"0", 0.0}, DecimalCase{"-5", -5.0},
                    DecimalCase{"+2.5", 2.5}, DecimalCase{".5", 0.5}, DecimalCase{"3e2", 300.0},
                    DecimalCase{"1.5E-1", 0.15}, DecimalCase{"30000", 30000.0}, DecimalCase{"N/A", std::nullopt},
                    DecimalCase{"", std::nullopt}, DecimalCase{"+", std::nullopt}, DecimalCase{"+-1", std::nullopt},
                    DecimalCase{"++1", std::nullopt}, DecimalCase{" 1", std::nullopt}, DecimalCase{"1 ", std::nullopt},
                    DecimalCase{"1e", std::nullopt}, DecimalCase{"1.2.3", std::nullopt},
                    DecimalCase{"0x10", std::nullopt}, DecimalCase{"nan", std::nullopt},
                    DecimalCase{"inf", std::nullopt}, DecimalCase{"-infinity", std::nullopt},
                    DecimalCase{"1e999", std::nullopt}));

struct IntegerCase {
    std::string text;
    std::optional<std::uint64_t> value;
};

class ParseUnsignedInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(ParseUnsignedInteger, AcceptsDigitsWithOneOptionalPlus) {
    EXPECT_EQ(parse_unsigned_integer(GetParam().text), GetParam().value) << "text: \"" << GetParam().text << "\"";
}

// 18446744073709551615 is 2^64 - 1, the largest value that fits; one more must give nullopt and
// not wrap to 0. "-0" is refused although its value would fit, because a minus is never accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseUnsignedInteger,
    testing::Values(IntegerCase{"0", 0}, IntegerCase{"123", 123}, IntegerCase{"+123", 123},
                    IntegerCase{"18446744073709551615", 18446744073709551615ULL},
                    IntegerCase{"18446744073709551616", std::nullopt}, IntegerCase{"-5", std::nullopt},
                    IntegerCase{"-0", std::nullopt}, IntegerCase{"++1", std::nullopt}, IntegerCase{"+", std::nullopt},
                    IntegerCase{"", std::nullopt}, IntegerCase{" 1", std::nullopt}, IntegerCase{"1 ", std::nullopt},
                    IntegerCase{"1.0", std::nullopt}, IntegerCase{"1e3", std::nullopt},
                    IntegerCase{"N/A", std::nullopt}));

}  // namespace
}  // namespace vantrel
