/*
 * Checks how the configuration, data and downloads folders are derived from environment variables
 * and from the user-dirs.dirs file. Each test builds its own home or configuration folder, sets
 * the variables through scoped objects and then asks for the folders. An absolute XDG variable
 * comes first, then a fixed folder below HOME, and without a usable HOME the answer is nullopt.
 * The downloads folder also depends on the configuration folder, since its entry is read from
 * there.
 */
#include "platform/known_folders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

namespace vantrel {
namespace {

using std::filesystem::path;
using test::ScopedEnvVar;
using test::TempHome;

// An empty or relative value must act as if the variable were unset: "relative/folder" gives
// .config below HOME and is not resolved against the working directory.
TEST(KnownFolders, BaseFoldersFollowXdgVariablesWhenAbsolute) {
    struct Case {
        const char* name;
        std::optional<std::string> value;  // nullopt = unset
        bool use_value;                    // false = the folder below HOME applies
    };
    const Case cases[] = {
        {"unset", std::nullopt, false},
        {"empty", "", false},
        {"relative", "relative/folder", false},
        {"absolute", "/srv/xdg-folder", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        {
            ScopedEnvVar config("XDG_CONFIG_HOME", c.value);
            EXPECT_EQ(roaming_app_data_folder(), c.use_value ? path(*c.value) : home / ".config");
        }
        {
            ScopedEnvVar data("XDG_DATA_HOME", c.value);
            EXPECT_EQ(local_app_data_folder(), c.use_value ? path(*c.value) : home / ".local" / "share");
        }
    }
}

TEST(KnownFolders, NothingWithoutUsableHome) {
    for (const std::optional<std::string>& home_value : {std::optional<std::string>(), std::optional<std::string>(""),
                                                         std::optional<std::string>("not/absolute")}) {
        SCOPED_TRACE(home_value.value_or("<unset>"));
        TempHome home;
        // Has to come after the temporary home, which points HOME at its own folder; in the other
        // order the value of this row would be overwritten.
        ScopedEnvVar no_home("HOME", home_value);
        EXPECT_EQ(roaming_app_data_folder(), std::nullopt);
        EXPECT_EQ(local_app_data_folder(), std::nullopt);
        EXPECT_EQ(downloads_folder(), std::nullopt);
    }
}

// Shows that HOME is needed only where a path is built from it, and not as a general precondition.
TEST(KnownFolders, XdgVariablesWorkWithoutHome) {
    test::TempDir dir;
    ScopedEnvVar no_home("HOME", std::nullopt);
    ScopedEnvVar config("XDG_CONFIG_HOME", (dir / "config").string());
    ScopedEnvVar data("XDG_DATA_HOME", (dir / "data").string());
    EXPECT_EQ(roaming_app_data_folder(), dir / "config");
    EXPECT_EQ(local_app_data_folder(), dir / "data");

    // An absolute entry needs no home; a "$HOME/..." entry cannot be resolved.
    test::write_file(dir / "config" / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"/srv/dl\"\n");
    EXPECT_EQ(downloads_folder(), path("/srv/dl"));
    // Replaces the file between two calls, so the second call must read it again. Its entry needs
    // HOME, and so does the default folder, which leaves nullopt as the only answer.
    test::write_file(dir / "config" / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Dl\"\n");
    EXPECT_EQ(downloads_folder(), std::nullopt);
}

TEST(KnownFolders, DownloadsFromUserDirsFile) {
    // Each row fills exactly one of the two expectation fields and leaves the other null.
    struct Case {
        const char* name;
        const char* content;
        const char* expected_below_home;  // "" = HOME itself, nullptr = use `expected_absolute`
        const char* expected_absolute;
    };
    // The escaped quote row holds My \"Files\" in the file and must yield My "Files". In the
    // malformed row the unquoted second line is no entry at all, so it neither replaces the valid
    // Dl nor brings back the default. "$HOMEDIR/Dl" must not be taken for $HOME followed by
    // "DIR/Dl".
    const Case cases[] = {
        {"home form", "XDG_DOWNLOAD_DIR=\"$HOME/Dl\"\n", "Dl", nullptr},
        {"home form nested", "XDG_DOWNLOAD_DIR=\"$HOME/media/in coming\"\n", "media/in coming", nullptr},
        {"absolute", "XDG_DOWNLOAD_DIR=\"/srv/downloads\"\n", nullptr, "/srv/downloads"},
        {"home itself", "XDG_DOWNLOAD_DIR=\"$HOME\"\n", "", nullptr},
        {"home itself with slash", "XDG_DOWNLOAD_DIR=\"$HOME/\"\n", "", nullptr},
        {"blanks around equals", "  \tXDG_DOWNLOAD_DIR = \"$HOME/Dl\"\n", "Dl", nullptr},
        {"escaped quote", "XDG_DOWNLOAD_DIR=\"$HOME/My \\\"Files\\\"\"\n", "My \"Files\"", nullptr},
        {"no final line break", "XDG_DOWNLOAD_DIR=\"$HOME/Dl\"", "Dl", nullptr},
        {"last entry wins", "XDG_DOWNLOAD_DIR=\"$HOME/First\"\nXDG_DOWNLOAD_DIR=\"$HOME/Second\"\n", "Second", nullptr},
        {"malformed later line keeps earlier", "XDG_DOWNLOAD_DIR=\"$HOME/Dl\"\nXDG_DOWNLOAD_DIR=$HOME/Bad\n", "Dl",
         nullptr},
        {"typical file",
         "# This file is written by xdg-user-dirs-update\n"
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOWNLOAD_DIR=\"$HOME/Telechargements\"\n"
         "XDG_MUSIC_DIR=\"$HOME/Music\"\n",
         "Telechargements", nullptr},
        // Not entries: the default below HOME applies.
        {"commented", "# XDG_DOWNLOAD_DIR=\"/srv/downloads\"\n", "Downloads", nullptr},
        {"unquoted", "XDG_DOWNLOAD_DIR=$HOME/Dl\n", "Downloads", nullptr},
        {"relative", "XDG_DOWNLOAD_DIR=\"Dl\"\n", "Downloads", nullptr},
        {"empty value", "XDG_DOWNLOAD_DIR=\"\"\n", "Downloads", nullptr},
        {"home prefix of longer name", "XDG_DOWNLOAD_DIR=\"$HOMEDIR/Dl\"\n", "Downloads", nullptr},
        {"unterminated quote", "XDG_DOWNLOAD_DIR=\"$HOME/Dl\n", "Downloads", nullptr},
        {"other entries only", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "Downloads", nullptr},
        {"similar name", "XDG_DOWNLOADS_DIR=\"$HOME/Dl\"\n", "Downloads", nullptr},
        {"empty file", "", "Downloads", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        test::write_file(home / ".config" / "user-dirs.dirs", c.content);
        // Starts with the absolute path or the home folder and then appends a name if there is
        // one. "Dl" gives home/Dl, while "" keeps the home folder itself, so no trailing separator
        // gets into the expected path.
        path expected = c.expected_absolute ? path(c.expected_absolute) : home.path();
        if (c.expected_below_home && *c.expected_below_home) expected = home / c.expected_below_home;
        EXPECT_EQ(downloads_folder(), expected);
    }
}

TEST(KnownFolders, DownloadsWithoutUserDirsFileIsBelowHome) {
    TempHome home;
    EXPECT_EQ(downloads_folder(), home / "Downloads");
}

// With XDG_CONFIG_HOME set, the file below .config is a decoy. As long as the configured folder
// has no file, the default applies and not the decoy's "Ignored".
TEST(KnownFolders, UserDirsFileIsReadFromXdgConfigHome) {
    TempHome home;
    test::TempDir config;
    ScopedEnvVar config_home("XDG_CONFIG_HOME", config.path().string());
    test::write_file(home / ".config" / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Ignored\"\n");
    EXPECT_EQ(downloads_folder(), home / "Downloads");
    test::write_file(config / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Used\"\n");
    // Only the place of the file moves: $HOME inside the entry still means the home folder, not
    // the configuration folder.
    EXPECT_EQ(downloads_folder(), home / "Used");
}

}  // namespace
}  // namespace vantrel
