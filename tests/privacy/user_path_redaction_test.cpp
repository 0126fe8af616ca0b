/*
 * Runs tables of texts through the redaction of paths in users' folders and compares the whole
 * result. Windows and Linux cases go through the same parameterised test and the same function, so
 * both kinds of path are recognised whatever the system. Each case passes its own home folder, and
 * the last test uses the form that finds the home itself.
 */
#include "privacy/user_path_redaction.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_home.h"

namespace vantrel {
namespace {

struct RedactionCase {
    const char* label;
    std::string text;
    std::string redacted;
    // Most cases leave this out. The default lies below /home/, which is redacted for every user,
    // so it does not sway cases about other folders.
    std::optional<std::filesystem::path> home = std::filesystem::path("/home/ann");
};

void PrintTo(const RedactionCase& c, std::ostream* out) { *out << c.label; }

class RedactUserPaths : public testing::TestWithParam<RedactionCase> {};

TEST_P(RedactUserPaths, ReplacesPathsInUsersFolders) {
    EXPECT_EQ(redact_user_paths(GetParam().text, GetParam().home), GetParam().redacted);
}

// The prefix is a letter, a colon, a slash, "Users" and another slash, in either letter case and
// with either slash: nine characters, so "C:\Users" with eight stays. From there all goes up to
// white space or a quote, including ":10:5". White space covers U+3000 and U+00A0, which are kept
// in the result. The literals are split after \x80 and \xA0 because a hex escape would otherwise
// take the following b or c as another digit.
INSTANTIATE_TEST_SUITE_P(
    Windows, RedactUserPaths,
    testing::Values(
        RedactionCase{"path_up_to_the_blank", "open C:\\Users\\ann\\a b.txt failed", "open <redacted-path> b.txt failed"},
        RedactionCase{"location_with_line_and_column", "C:\\Users\\ann\\src\\x.rs:10:5", "<redacted-path>"},
        RedactionCase{"any_drive_letter", "read D:\\Users\\x\\f.mp4", "read <redacted-path>"},
        RedactionCase{"outside_users_unchanged", "read E:\\Videos\\f.mp4", "read E:\\Videos\\f.mp4"},
        RedactionCase{"letter_case_and_slashes", "c:/USERS/ann/x.mp4 gone", "<redacted-path> gone"},
        RedactionCase{"mixed_slashes", "z:\\users/ann", "<redacted-path>"},
        RedactionCase{"just_the_prefix", "C:\\Users\\", "<redacted-path>"},
        RedactionCase{"eight_characters_only", "C:\\Users", "C:\\Users"},
        RedactionCase{"not_users", "C:\\UsersX\\a C:Users\\a 1:\\Users\\a", "C:\\UsersX\\a C:Users\\a 1:\\Users\\a"},
        RedactionCase{"ends_at_quotes", "file \"C:\\Users\\ann\\x.mp4\" or 'c:\\users\\bo\\y'",
                      "file \"<redacted-path>\" or '<redacted-path>'"},
        RedactionCase{"ends_at_unicode_white_space", "C:\\Users\\ann\\a\xE3\x80\x80" "b C:\\Users\\x\xC2\xA0" "c",
                      "<redacted-path>\xE3\x80\x80" "b <redacted-path>\xC2\xA0" "c"},
        RedactionCase{"characters_not_bytes", "C:\\Users\\\xC3\xA9lise\\caf\xC3\xA9.mp4 x", "<redacted-path> x"},
        RedactionCase{"two_paths", "copy C:\\Users\\a\\1 C:\\Users\\b\\2 done", "copy <redacted-path> <redacted-path> done"},
        RedactionCase{"letter_glued_before", "xC:\\Users\\a\\b", "x<redacted-path>"}),
    [](const testing::TestParamInfo<RedactionCase>& info) { return std::string(info.param.label); });

// "/home/" is matched with its exact letter case and closing slash, even inside a longer path,
// where the part before it stays. The user's own home counts only as a whole folder:
// /srv/people/ann does not touch /srv/people/anne, and a slash at its end makes no difference. A
// home of "/" is ignored, since it would turn every absolute path into a match. A byte that is not
// valid UTF-8, such as FF, comes out as U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Linux, RedactUserPaths,
    testing::Values(
        RedactionCase{"home_folder_path", "/home/bob/videos/a.mp4:3:1 broke", "<redacted-path> broke"},
        RedactionCase{"homes_folder_alone", "ls /home/ failed", "ls <redacted-path> failed"},
        RedactionCase{"not_the_homes_folder", "/homer/x /Home/bob/y /home", "/homer/x /Home/bob/y /home"},
        RedactionCase{"homes_folder_inside_a_path", "/mnt/old/home/bob/x", "/mnt/old<redacted-path>"},
        RedactionCase{"source_location", "/home/builder/vantrel/src/x.cpp:12:0: bad", "<redacted-path> bad"},
        RedactionCase{"own_home_elsewhere", "open /srv/people/ann/clip.mp4 failed", "open <redacted-path> failed",
                      std::filesystem::path("/srv/people/ann")},
        RedactionCase{"own_home_alone", "cd '/srv/people/ann'", "cd '<redacted-path>'",
                      std::filesystem::path("/srv/people/ann/")},
        RedactionCase{"own_home_as_a_whole_folder", "/srv/people/anne/x /srv/people/ann2", "/srv/people/anne/x /srv/people/ann2",
                      std::filesystem::path("/srv/people/ann")},
        RedactionCase{"root_home", "/root/.config/vantreldesktop/x.json and /rootfs/y",
                      "<redacted-path> and /rootfs/y", std::filesystem::path("/root")},
        RedactionCase{"root_folder_as_home_is_ignored", "/usr/lib/x.so", "/usr/lib/x.so", std::filesystem::path("/")},
        RedactionCase{"relative_home_is_ignored", "srv/x", "srv/x", std::filesystem::path("srv")},
        RedactionCase{"no_home", "/srv/people/ann/x", "/srv/people/ann/x", std::nullopt},
        RedactionCase{"system_paths_unchanged", "/usr/share/vantrel/icon.png:1:1", "/usr/share/vantrel/icon.png:1:1"},
        RedactionCase{"invalid_bytes_become_replacement_characters", "bad \xFF byte", "bad \xEF\xBF\xBD byte"}),
    [](const testing::TestParamInfo<RedactionCase>& info) { return std::string(info.param.label); });

TEST(RedactUserPathsOfThisUser, UsesTheHomeFolderOfTheEnvironment) {
    // Must exist before the call, which takes the home folder from the environment.
    test::TempHome home;
    const std::string text = "cannot read " + (home / "clip.mp4").string() + " now";
    EXPECT_EQ(redact_user_paths(text), "cannot read <redacted-path> now");
}

}  // namespace
}  // namespace vantrel
