/*
 * Checks lower-casing of UTF-8 text across several scripts, with each row giving a text and its
 * exact expected bytes. Characters without a lower-case form and bytes that are not valid UTF-8
 * must come through unchanged.
 */
#include "platform/unicode_lower_case.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

struct LowerCase {
    std::string text;
    std::string lower;
};

class UnicodeLowerCase : public testing::TestWithParam<LowerCase> {};

TEST_P(UnicodeLowerCase, MapsEveryScript) { EXPECT_EQ(unicode_lower_case(GetParam().text), GetParam().lower); }

// The byte length may change: capital sharp s takes three bytes and its lower case two. U+0130
// becomes a plain "i", where the full Unicode mapping would add a combining dot. In the malformed
// rows the letters around the bad bytes are still lowered, so an error must not stop the
// conversion. "A\xFF" and "B\xC3" are separate literals because the B would otherwise be read as
// part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnicodeLowerCase,
    testing::Values(LowerCase{"", ""}, LowerCase{"Holiday 2024.MP4", "holiday 2024.mp4"},
                    LowerCase{"\u00C9T\u00C9 \u00C0 PARIS", "\u00E9t\u00E9 \u00E0 paris"},  // ÉTÉ À PARIS
                    LowerCase{"\u0393\u0395\u0399\u0391 \u03A3\u039F\u03A5",  // Greek
                              "\u03B3\u03B5\u03B9\u03B1 \u03C3\u03BF\u03C5"},
                    LowerCase{"\u041C\u041E\u0421\u041A\u0412\u0410", "\u043C\u043E\u0441\u043A\u0432\u0430"},
                    LowerCase{"\u0531\u0532", "\u0561\u0562"},                // Armenian
                    LowerCase{"\u1E9E", "\u00DF"},                            // capital sharp s
                    LowerCase{"\uFF21\uFF22", "\uFF41\uFF42"},                // full-width letters
                    LowerCase{"\U00010400", "\U00010428"},                    // Deseret, four bytes
                    LowerCase{"\u0130", "i"},                                 // simple mapping only
                    LowerCase{"\u65E5\u672C \u00DF \u00E9", "\u65E5\u672C \u00DF \u00E9"},  // nothing to lower
                    LowerCase{"A\xFF" "B\xC3", "a\xFF" "b\xC3"},              // stray bytes kept
                    LowerCase{"\xC0\x81Z", "\xC0\x81z"},                      // overlong form kept
                    LowerCase{"\xED\xA0\x80Q", "\xED\xA0\x80q"}));            // encoded surrogate kept

}  // namespace
}  // namespace vantrel
