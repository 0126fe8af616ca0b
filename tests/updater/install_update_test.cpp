#include "updater/install_update.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app_folders.h"
#include "support/installed_tool.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"
#include "text_file.h"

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
    for (const fs::path& installer : {updates / "v.deb", updates / "." / "v.deb", dir / "link-to-updates" / "v.deb"}) {
        const auto found = installer_inside(installer, updates);
        ASSERT_TRUE(found) << installer << ": " << found.error();
        EXPECT_EQ(*found, fs::canonical(updates / "v.deb"));
    }
    // The folder may be named through a link too.
    EXPECT_TRUE(installer_inside(updates / "v.deb", dir / "link-to-updates"));
    write_file(updates / "V.DEB", "package");
    EXPECT_TRUE(installer_inside(updates / "V.DEB", updates));
}

TEST_F(InstallerInside, RefusesWhatLiesOutsideOrIsNoPackage) {
    write_file(dir / "outside.deb", "package");
    write_file(updates / "notes.txt", "text");
    write_file(updates / "setup.exe", "other system");
    fs::create_symlink(dir / "outside.deb", updates / "link.deb");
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

TEST_F(InstallerInside, MissingInstallerSaysWhy) {
    const auto checked = installer_inside(updates / "gone.deb", updates);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(), "Update installer missing: No such file or directory");
}

TEST_F(InstallerInside, UpdatesFolderThatCannotBeResolvedIsComparedAsGiven) {
    write_file(updates / "v.deb", "package");
    EXPECT_FALSE(installer_inside(updates / "v.deb", dir / "no-such-folder"));
}

// The desktop's package installer, as xdg-open finds it on a desktop without
// a known environment: the default application of the file's type in the
// user's mimeapps.list. Here it is a script that writes down its argument.
void register_recording_installer(const test::TempHome& home, const fs::path& record) {
    const fs::path script = home / "record-installer.sh";
    write_file(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + record.string() + ".part'\nmv '" + record.string() +
                           ".part' '" + record.string() + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    write_file(home / ".local/share/applications/vantrel-test-installer.desktop",
               "[Desktop Entry]\nType=Application\nName=Test package installer\nExec=" + script.string() +
                   " %f\nMimeType=application/vnd.debian.binary-package;application/octet-stream;text/plain;\n");
    write_file(home / ".config/mimeapps.list",
               "[Default Applications]\napplication/vnd.debian.binary-package=vantrel-test-installer.desktop\n"
               "application/octet-stream=vantrel-test-installer.desktop\ntext/plain=vantrel-test-installer.desktop\n");
}

TEST(InstallUpdate, HandsTheVerifiedPackageToTheDesktopsInstaller) {
    SKIP_UNLESS_INSTALLED(fs::exists("/usr/bin/xdg-open") && fs::exists("/usr/bin/file"), "xdg-open and file");
    test::TempHome home;
    // A desktop session without a known environment, as xdg-open sees it.
    test::ScopedEnvVar display("DISPLAY", ":59");
    test::ScopedEnvVar desktop("XDG_CURRENT_DESKTOP", std::nullopt);
    test::ScopedEnvVar session("DESKTOP_SESSION", std::nullopt);
    test::ScopedEnvVar data_dirs("XDG_DATA_DIRS", (home / "no-system-applications").string());
    const fs::path record = home / "handed-over.txt";
    register_recording_installer(home, record);

    const fs::path installer = updates_dir() / "vantrel_2.1.0_amd64.deb";
    write_file(installer, "!<arch>\ndebian-binary   ");
    ASSERT_TRUE(install_update(installer));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(read_text_file(record).value_or("(never started)"), fs::canonical(installer).string());

    // Outside the updates folder nothing is handed over.
    write_file(home / "elsewhere.deb", "package");
    const auto refused = install_update(home / "elsewhere.deb");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), REFUSED);
}

}  // namespace
}  // namespace vantrel
