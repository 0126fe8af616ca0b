/*
 * Checks two rules for package names: is_safe_installer_name judges a complete file name, while
 * has_installer_extension looks only at the ending and so also accepts a path.
 */
#include "updater/installer_name.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

struct NameCase {
    std::string name;
    bool safe;
};

class SafeInstallerName : public testing::TestWithParam<NameCase> {};

TEST_P(SafeInstallerName, AcceptsOnlyPlainDebianPackageNames) {
    // The quotes in the message make blanks at either end visible.
    EXPECT_EQ(is_safe_installer_name(GetParam().name), GetParam().safe) << '"' << GetParam().name << '"';
}

// Separators, blanks, percent signs, non-ASCII bytes and two dots in a row are each enough for a
// refusal, even with the right ending. The name with a zero byte needs its length of 7, because a
// plain literal would end after "a". Tests are named by index, as these names hold characters that
// GoogleTest does not allow.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeInstallerName,
    testing::Values(NameCase{"vantrel_2.1.0_amd64.deb", true}, NameCase{"Setup-2.1.0.deb", true},
                    NameCase{"a.DEB", true}, NameCase{"x.Deb", true},
                    NameCase{"../x.deb", false}, NameCase{"..deb", false}, NameCase{"a..b.deb", false},
                    NameCase{"setup 2.deb", false}, NameCase{"setup\t2.deb", false}, NameCase{"", false},
                    NameCase{"setup.exe", false},  // the Windows installer kind
                    NameCase{"x.msi", false}, NameCase{"setup.deb.txt", false}, NameCase{"setup.deb ", false},
                    NameCase{"sub/setup.deb", false}, NameCase{"sub\\setup.deb", false},
                    NameCase{"/tmp/setup.deb", false}, NameCase{"setup%2F.deb", false},
                    NameCase{"caf\xC3\xA9.deb", false}, NameCase{std::string("a\0b.deb", 7), false}),
    [](const testing::TestParamInfo<NameCase>& info) { return "case" + std::to_string(info.index); });

// The dot belongs to the ending, so "deb" alone fails, and "v.debx" shows that nothing may follow
// it.
TEST(InstallerExtension, MatchesTheEndingInAnyLetterCase) {
    EXPECT_TRUE(has_installer_extension("/x/updates/v.deb"));
    EXPECT_TRUE(has_installer_extension("V.DEB"));
    EXPECT_FALSE(has_installer_extension("v.debx"));
    EXPECT_FALSE(has_installer_extension("deb"));
    EXPECT_FALSE(has_installer_extension("v.exe"));
}

}  // namespace
}  // namespace vantrel
