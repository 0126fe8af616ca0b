/*
 * Pins how a version text becomes three numbers and how those are ordered. Parsing does not fail:
 * a part that is missing or unreadable counts as 0, so any text can be compared.
 */
#include "updater/version_number.h"

#include <gtest/gtest.h>

#include <string>

#include "updater/app_version.h"

namespace vantrel {
namespace {

struct VersionCase {
    std::string text;
    VersionNumber number;
};

class ParseVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(ParseVersion, ReadsThreeLeadingNumbers) {
    const VersionNumber parsed = parse_version(GetParam().text);
    EXPECT_EQ(parsed, GetParam().number) << GetParam().text << " -> " << parsed.major << "." << parsed.minor << "."
                                         << parsed.patch;
}

// The text is split at dots and each part gives its leading digits: "2.1rc2.7" has the parts 2,
// 1rc2 and 7, hence 2, 1, 7. A leading blank spoils just the first part. 4294967296 is one more
// than 32 bits hold, so that part becomes 0 and the others are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseVersion,
    testing::Values(VersionCase{"2.1.0", {2, 1, 0}}, VersionCase{"v2.1.0", {2, 1, 0}}, VersionCase{"vv2.0", {2, 0, 0}},
                    VersionCase{"2.1.0-beta", {2, 1, 0}}, VersionCase{"2.x", {2, 0, 0}},
                    VersionCase{"V2.1", {0, 1, 0}},  // only a lower-case v is dropped
                    VersionCase{"2", {2, 0, 0}}, VersionCase{"2.", {2, 0, 0}}, VersionCase{"", {0, 0, 0}},
                    VersionCase{"1.2.3.4", {1, 2, 3}}, VersionCase{"10.20.30", {10, 20, 30}},
                    VersionCase{"4294967295.0.1", {4294967295u, 0, 1}},
                    VersionCase{"4294967296.5.1", {0, 5, 1}},  // does not fit 32 bits
                    VersionCase{" 2.1.0", {0, 1, 0}}, VersionCase{"2..3", {2, 0, 3}}, VersionCase{"2.1rc2.7", {2, 1, 7}}));

TEST(VersionOrder, ComparesMajorThenMinorThenPatch) {
    EXPECT_LT(parse_version("1.9.9"), parse_version("2.0.0"));
    EXPECT_LT(parse_version("2.0.0"), parse_version("2.0.1"));
    EXPECT_LT(parse_version("2.0.9"), parse_version("2.1"));
    EXPECT_LT(parse_version("2.9.9"), parse_version("10.0.0"));  // numbers, not text
    EXPECT_EQ(parse_version("2.0"), parse_version("v2.0.0"));
    // Ties the test to the running version; raising APP_VERSION means changing this line.
    EXPECT_EQ(parse_version(APP_VERSION), (VersionNumber{2, 0, 0}));
}

}  // namespace
}  // namespace vantrel
