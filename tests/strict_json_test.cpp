/*
 * Checks that the parser returns either a JSON value or an error text, and that it refuses input a
 * lenient parser would let through, such as repeated keys or text after the document.
 */
#include "strict_json.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(StrictJson, AcceptsSurroundingWhitespaceOnly) {
    auto parsed = parse_strict_json(" \t\r\n{\"a\": [1, 2]}\n\r\t ");
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    EXPECT_EQ((*parsed)["a"][1], 2);
}

TEST(StrictJson, RejectsMalformedDocuments) {
    struct Case {
        const char* name;
        const char* text;
        // An empty part is found in any message, so those cases check the refusal alone.
        const char* error_part;
    };
    const Case cases[] = {
        {"second object after the first", "{} {}", ""},
        {"trailing word", "{\"a\": 1} x", ""},
        {"duplicate top-level key", "{\"a\": 1, \"a\": 2}", "duplicate field `a`"},
        {"duplicate nested key", "{\"a\": {\"b\": 1, \"c\": 2, \"b\": 3}}", "duplicate field `b`"},
        {"duplicate inside array element", "[{\"k\": 1}, {\"k\": 1, \"k\": 2}]", "duplicate field `k`"},
        {"empty text", "", ""},
        {"truncated", "{\"a\": ", ""},
        {"byte order mark", "\xEF\xBB\xBF{}", "byte order mark"},
    };
    for (const auto& c : cases) {
        auto parsed = parse_strict_json(c.text);
        // Has to be an ASSERT, since the error may be read only when there is no value.
        ASSERT_FALSE(parsed.has_value()) << c.name;
        EXPECT_NE(parsed.error().find(c.error_part), std::string::npos) << c.name << ": " << parsed.error();
    }
}

// Keys must be unique within one object, not across the document: in the third element the inner
// "k" does not clash with the outer one.
TEST(StrictJson, SameKeyInSiblingObjectsIsFine) {
    auto parsed = parse_strict_json(R"([{"k": 1}, {"k": 2}, {"o": {"k": 3}, "k": 4}])");
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    EXPECT_EQ((*parsed)[2]["k"], 4);
}

}  // namespace
}  // namespace vantrel
