/*
 * Checks the two gates a downloaded package passes before the desktop opens it. installer_inside
 * resolves a path and accepts only a package within the updates folder; install_update also
 * compares the file with a SHA-512 digest and then hands it over. The path tests work in a
 * temporary folder, while the hand-over test reads back the path that the recording installer
 * received.
 */
#include "updater/install_update.h"

#include <gtest/gtest.h>

#include <chrono>

#include "app_folders.h"
#include "support/https_test_server.h"
#include "support/installed_tool.h"
#include "support/recording_installer.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::write_file;

const std::string REFUSED = "Refusing to execute installer outside verified updates directory.";

class InstallerInside : public testing::Test {
protected:
    TempDir dir;
    fs::path updates = dir / "updates";

    void SetUp() override { fs::create_directories(updates); }
};

TEST_F(InstallerInside, AcceptsAnInstallerInTheFolderInItsCanonicalForm) {
    write_file(updates / "v.deb", "package");
    fs::create_directory_symlink(updates, dir / "link-to-updates");
    // Three spellings of one file. The result must be the resolved path, not the spelling passed
    // in, so the expected value is made canonical as well.
    for (const fs::path& installer : {updates / "v.deb", updates / "." / "v.deb", dir / "link-to-updates" / "v.deb"}) {
        const auto found = installer_inside(installer, updates);
        ASSERT_TRUE(found) << installer << ": " << found.error();
        EXPECT_EQ(*found, fs::canonical(updates / "v.deb"));
    }
    // The folder may be named through a link too.
    EXPECT_TRUE(installer_inside(updates / "v.deb", dir / "link-to-updates"));
    // The ending is compared without regard to case.
    write_file(updates / "V.DEB", "package");
    EXPECT_TRUE(installer_inside(updates / "V.DEB", updates));
}

TEST_F(InstallerInside, RefusesWhatLiesOutsideOrIsNoPackage) {
    write_file(dir / "outside.deb", "package");
    write_file(updates / "notes.txt", "text");
    write_file(updates / "setup.exe", "other system");
    // This link lies in the folder and ends in .deb, but its target is outside. Judging the path
    // before resolving links would let it through.
    fs::create_symlink(dir / "outside.deb", updates / "link.deb");
    // "updates-old" begins with the text "updates", so a plain string prefix test would accept it;
    // whole path components must match.
    fs::create_directory(dir / "updates-old");
    write_file(dir / "updates-old" / "v.deb", "package");

    for (const fs::path& installer :
         {dir / "outside.deb", updates / ".." / "outside.deb", updates / "link.deb", updates / "notes.txt",
          updates / "setup.exe", dir / "updates-old" / "v.deb"}) {
        const auto checked = installer_inside(installer, updates);
        ASSERT_FALSE(checked) << installer;
        EXPECT_EQ(checked.error(), REFUSED) << installer;
    }
    // The folder itself is not inside itself.
    EXPECT_FALSE(installer_inside(updates, updates));
}

// A file that cannot be resolved gets the system's reason instead of the REFUSED text.
TEST_F(InstallerInside, MissingInstallerSaysWhy) {
    const auto checked = installer_inside(updates / "gone.deb", updates);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(), "Update installer missing: No such file or directory");
}

TEST_F(InstallerInside, UpdatesFolderThatCannotBeResolvedIsComparedAsGiven) {
    write_file(updates / "v.deb", "package");
    EXPECT_FALSE(installer_inside(updates / "v.deb", dir / "no-such-folder"));
}

TEST(InstallUpdate, HandsTheVerifiedPackageToTheDesktopsInstaller) {
    SKIP_UNLESS_INSTALLED(test::recording_installer_usable(), "xdg-open and file");
    test::TempHome home;
    // A desktop session without a known environment, as xdg-open sees it.
    test::ScopedEnvVar display("DISPLAY", ":59");
    const test::RecordingInstaller package_installer(home);

    const fs::path installer = updates_dir().value() / "vantrel_2.1.0_amd64.deb";
    const std::string package = "!<arch>\ndebian-binary   ";
    // The digest belongs to the unchanged bytes, so the file written next, with "changed"
    // appended, cannot match it.
    const std::string digest = test::sha512_base64(package);
    // Changed since it was verified: not handed over.
    write_file(installer, package + "changed");
    const auto changed = install_update(installer, digest);
    ASSERT_FALSE(changed);
    EXPECT_EQ(changed.error(), "Update installer no longer matches its SHA-512 digest; it was not installed.");
    EXPECT_EQ(install_update(installer, "not base64").error(), "Invalid SHA-512 checksum format in update manifest.");

    write_file(installer, package);
    // The same path and digest now pass, because the contents are read again on each call.
    ASSERT_TRUE(install_update(installer, digest));

    // The path may arrive after install_update has returned, hence the wait of up to 20 seconds.
    EXPECT_EQ(package_installer.wait_for_handed_path(std::chrono::seconds(20)).value_or("(never started)"),
              fs::canonical(installer).string());

    // Outside the updates folder nothing is handed over.
    write_file(home / "elsewhere.deb", "package");
    // The digest does not fit this file either, yet the error is REFUSED: the location is judged
    // before the contents.
    const auto refused = install_update(home / "elsewhere.deb", digest);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), REFUSED);
}

}  // namespace
}  // namespace vantrel
