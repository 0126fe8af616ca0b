/*
 * Checks where the settings, output and update folders lie under different environments, and that
 * looking one up also creates it. Each test redirects the environment through scoped helpers,
 * calls the lookups and compares paths below temporary folders. The helpers restore the
 * environment in reverse order of declaration, so their order within a test matters.
 */
#include "app_folders.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnvVar;
using test::TempHome;

TEST(AppFolders, FoldersBelowHomeAreCreatedOnLookup) {
    TempHome home;
    const struct {
        fs::path (*lookup)();
        fs::path expected;
    } cases[] = {
        {app_data_dir, home / ".config" / "vantreldesktop"},
        {output_dir, home / "Downloads" / "Vantrel"},
        {updates_dir, home / ".local" / "share" / "Vantrel" / "updates"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.string());
        // Without this check, a folder left by something else would pass for one the lookup had
        // created.
        ASSERT_FALSE(fs::exists(c.expected));
        EXPECT_EQ(c.lookup(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        // A second lookup finds the existing folder.
        EXPECT_EQ(c.lookup(), c.expected);
    }
}

TEST(AppFolders, FollowXdgFoldersAndUserDirs) {
    TempHome home;
    test::TempDir xdg;
    ScopedEnvVar config("XDG_CONFIG_HOME", (xdg / "config").string());
    ScopedEnvVar data("XDG_DATA_HOME", (xdg / "data").string());
    // The user-dirs file is looked for below XDG_CONFIG_HOME, and the $HOME inside it expands to
    // the temporary home.
    test::write_file(xdg / "config" / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Incoming\"\n");

    EXPECT_EQ(app_data_dir(), xdg / "config" / "vantreldesktop");
    EXPECT_EQ(output_dir(), home / "Incoming" / "Vantrel");
    EXPECT_EQ(updates_dir(), xdg / "data" / "Vantrel" / "updates");
    EXPECT_TRUE(fs::is_directory(home / "Incoming" / "Vantrel"));
}

// Guards against caching a path: the second home replaces the first within the same process, and
// the lookups have to follow.
TEST(AppFolders, EachLookupSeesTheCurrentEnvironment) {
    TempHome first;
    EXPECT_EQ(app_data_dir(), first / ".config" / "vantreldesktop");
    TempHome second;
    EXPECT_EQ(app_data_dir(), second / ".config" / "vantreldesktop");
    EXPECT_EQ(output_dir(), second / "Downloads" / "Vantrel");
    EXPECT_EQ(updates_dir(), second / ".local" / "share" / "Vantrel" / "updates");
}

TEST(AppFolders, FallbacksWithoutAnyUserFolder) {
    test::TempDir work;
    test::TempDir temp;
    TempHome home;  // restores HOME afterwards
    ScopedEnvVar no_home("HOME", std::nullopt);
    ScopedEnvVar temp_dir("TMPDIR", temp.path().string());
    // Declared last, so the old working directory is restored before the folder it points to is
    // removed.
    test::ScopedCurrentDir cwd(work.path());

    // Without a home, settings and output fall back to the current directory, but updates go to
    // the temporary one.
    EXPECT_EQ(app_data_dir(), work / "vantreldesktop");
    EXPECT_EQ(output_dir(), work / "Vantrel");
    EXPECT_EQ(updates_dir(), temp / "Vantrel" / "updates");
    EXPECT_TRUE(fs::is_directory(work / "vantreldesktop"));
    EXPECT_TRUE(fs::is_directory(work / "Vantrel"));
    EXPECT_TRUE(fs::is_directory(temp / "Vantrel" / "updates"));
}

TEST(AppFolders, CreationFailureStillGivesThePath) {
    TempHome home;
    // A file where the folder's parent should be: creation fails quietly.
    test::write_file(home / ".config", "not a folder");
    // Callers get the path without any sign of the failure, so they meet it only when they use the
    // folder.
    EXPECT_EQ(app_data_dir(), home / ".config" / "vantreldesktop");
    EXPECT_FALSE(fs::exists(home / ".config" / "vantreldesktop"));
}

}  // namespace
}  // namespace vantrel
