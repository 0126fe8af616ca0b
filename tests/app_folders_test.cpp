/*
 * Checks the per-user folder lookups against a home, XDG and temporary folder made for each test.
 * The lookups read the environment on each call, so a test sets the variables first, calls next,
 * and then compares the returned path with what is on disk. The data and output lookups return a
 * plain path even when the folder cannot be made. The updates lookup returns a path or an error
 * text, because it refuses a folder that others could have prepared or may change.
 */
#include "app_folders.h"

#include <gtest/gtest.h>

#include <unistd.h>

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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.string());
        // Without this check a folder left from before would make the later is_directory pass even
        // if the lookup created nothing.
        ASSERT_FALSE(fs::exists(c.expected));
        EXPECT_EQ(c.lookup(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        // A second lookup finds the existing folder.
        EXPECT_EQ(c.lookup(), c.expected);
    }
    const fs::path updates = home / ".local" / "share" / "Vantrel" / "updates";
    EXPECT_EQ(updates_dir().value_or(""), updates);
    EXPECT_EQ(updates_dir().value_or(""), updates);
    // Both levels must be exactly owner-only: the mask keeps the nine access bits, so a single
    // group or others bit fails the comparison.
    for (const fs::path& folder : {updates.parent_path(), updates})
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
}

TEST(AppFolders, FollowXdgFoldersAndUserDirs) {
    TempHome home;
    test::TempDir xdg;
    ScopedEnvVar config("XDG_CONFIG_HOME", (xdg / "config").string());
    ScopedEnvVar data("XDG_DATA_HOME", (xdg / "data").string());
    // The setting is read from the XDG config folder, while $HOME inside it still stands for the
    // temporary home.
    test::write_file(xdg / "config" / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Incoming\"\n");

    EXPECT_EQ(app_data_dir(), xdg / "config" / "vantreldesktop");
    EXPECT_EQ(output_dir(), home / "Incoming" / "Vantrel");
    EXPECT_EQ(updates_dir().value_or(""), xdg / "data" / "Vantrel" / "updates");
    EXPECT_TRUE(fs::is_directory(home / "Incoming" / "Vantrel"));
}

TEST(AppFolders, EachLookupSeesTheCurrentEnvironment) {
    TempHome first;
    EXPECT_EQ(app_data_dir(), first / ".config" / "vantreldesktop");
    // The first home is still in place here, so a path remembered from it would show up in the
    // comparisons below.
    TempHome second;
    EXPECT_EQ(app_data_dir(), second / ".config" / "vantreldesktop");
    EXPECT_EQ(output_dir(), second / "Downloads" / "Vantrel");
    EXPECT_EQ(updates_dir().value_or(""), second / ".local" / "share" / "Vantrel" / "updates");
}

TEST(AppFolders, FallbacksWithoutAnyUserFolder) {
    test::TempDir work;
    test::TempDir temp;
    TempHome home;  // restores HOME afterwards
    ScopedEnvVar no_home("HOME", std::nullopt);
    ScopedEnvVar temp_dir("TMPDIR", temp.path().string());
    test::ScopedCurrentDir cwd(work.path());

    // With no home, these two folders fall back to the current directory, and only the updates
    // folder goes to TMPDIR.
    EXPECT_EQ(app_data_dir(), work / "vantreldesktop");
    EXPECT_EQ(output_dir(), work / "Vantrel");
    EXPECT_EQ(updates_dir().value_or(""), temp / "Vantrel" / "updates");
    EXPECT_TRUE(fs::is_directory(work / "vantreldesktop"));
    EXPECT_TRUE(fs::is_directory(work / "Vantrel"));
    EXPECT_TRUE(fs::is_directory(temp / "Vantrel" / "updates"));
}

TEST(AppFolders, AnUpdatesFolderOthersPreparedOrMayChangeIsRefused) {
    test::TempDir temp;
    TempHome home;
    ScopedEnvVar no_home("HOME", std::nullopt);
    ScopedEnvVar temp_dir("TMPDIR", temp.path().string());
    const fs::path vantrel = temp / "Vantrel";
    const fs::path updates = vantrel / "updates";
    fs::create_directories(updates);

    // The parent is checked as well as the folder itself, and the error names the one at fault.
    // Each round ends by restoring owner-only access, so the next round has one bad folder at a
    // time.
    for (const fs::path& folder : {vantrel, updates}) {
        SCOPED_TRACE(folder.string());
        fs::permissions(folder, fs::perms::owner_all | fs::perms::others_write);
        auto refused = updates_dir();
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), "Unsafe updates folder " + folder.string() + ": others may write to it");
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_write);
        EXPECT_FALSE(updates_dir());
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_EQ(updates_dir().value_or(""), updates);
    }

    // A link in the folder's place, even to a folder of this user's.
    fs::remove(updates);
    test::TempDir elsewhere;
    // The link's target is a real folder, so a check that followed links would accept it.
    fs::create_directory_symlink(elsewhere.path(), updates);
    auto linked = updates_dir();
    ASSERT_FALSE(linked);
    EXPECT_EQ(linked.error(), "Unsafe updates folder " + updates.string() + ": it is not a folder");
    fs::remove(updates);

    // Another user's folder; only a superuser can prepare one here.
    fs::create_directory(updates, vantrel);
    // Owner-only access leaves ownership as the sole ground for refusal.
    fs::permissions(updates, fs::perms::owner_all);
    if (::chown(updates.c_str(), 4321, 4321) == 0) {
        auto foreign = updates_dir();
        ASSERT_FALSE(foreign);
        EXPECT_EQ(foreign.error(), "Unsafe updates folder " + updates.string() + ": it belongs to another user");
    }
}

TEST(AppFolders, CreationFailureStillGivesThePath) {
    TempHome home;
    // A file where the folder's parent should be: creation fails quietly.
    test::write_file(home / ".config", "not a folder");
    EXPECT_EQ(app_data_dir(), home / ".config" / "vantreldesktop");
    EXPECT_FALSE(fs::exists(home / ".config" / "vantreldesktop"));
}

}  // namespace
}  // namespace vantrel
