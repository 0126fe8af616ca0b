/*
 * Runs short texts through redact_user_paths and compares the whole result. Two tables, one of
 * Windows paths and one of Linux paths, share a single parameterised test, and both run whatever
 * the platform is. Together they fix where a path starts, where it ends and which slashes are left
 * alone.
 */
#include "privacy/user_path_redaction.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

struct RedactionCase {
    const char* label;
    std::string text;
    std::string redacted;
};

void PrintTo(const RedactionCase& c, std::ostream* out) { *out << c.label; }

class RedactUserPaths : public testing::TestWithParam<RedactionCase> {};

TEST_P(RedactUserPaths, ReplacesEveryAbsolutePathToItsEnd) {
    // Comparing the whole text means that the words before a path, the closing quote and the line
    // breaks must come through unchanged.
    EXPECT_EQ(redact_user_paths(GetParam().text), GetParam().redacted);
}

// Without an opening quote a path runs to the end of the line, because a space may belong to a
// name; "failed" is lost for that reason. A drive needs a single letter, a colon and a slash. In
// "1:\a" the digit is no drive, but the backslash after the colon starts a path of its own, so
// "1:" stays.
INSTANTIATE_TEST_SUITE_P(
    Windows, RedactUserPaths,
    testing::Values(
        RedactionCase{"spaces_to_the_line_end", "open C:\\Users\\ann\\a b.txt failed", "open <redacted-path>"},
        RedactionCase{"location_with_line_and_column", "C:\\Users\\ann\\src\\x.rs:10:5", "<redacted-path>"},
        RedactionCase{"any_folder_of_any_drive", "read E:\\Videos\\f.mp4", "read <redacted-path>"},
        RedactionCase{"letter_case_and_slashes", "c:/USERS/ann/x.mp4", "<redacted-path>"},
        RedactionCase{"unc_share", "at \\\\server\\share\\My Clips\\f.mp4", "at <redacted-path>"},
        RedactionCase{"long_path_prefix", "\\\\?\\D:\\clips\\f.mp4", "<redacted-path>"},
        RedactionCase{"rooted_without_drive", "see \\Users\\ann\\f.mp4", "see <redacted-path>"},
        RedactionCase{"not_a_drive", "C:Users\\a 1:\\a", "C:Users\\a 1:<redacted-path>"},
        RedactionCase{"ends_at_its_quote", "file \"C:\\Users\\ann\\x y.mp4\" or 'd:\\bo\\y z' gone",
                      "file \"<redacted-path>\" or '<redacted-path>' gone"},
        RedactionCase{"characters_not_bytes", "C:\\Users\\\xC3\xA9lise\\caf\xC3\xA9.mp4", "<redacted-path>"},
        RedactionCase{"one_path_a_line", "copy C:\\a\\1 x\nto D:\\b\\2\ndone", "copy <redacted-path>\nto <redacted-path>\ndone"},
        RedactionCase{"letter_glued_before", "xC:\\Users\\a\\b", "xC:<redacted-path>"}),
    [](const testing::TestParamInfo<RedactionCase>& info) { return std::string(info.param.label); });

// A slash starts a path at the beginning of the text, after white space or after an opener such as
// = or a colon. After a letter or digit it stays, as in and/or and 3/4, and so does a slash with
// nothing joined to it. A broken UTF-8 byte is replaced even where there is no path.
INSTANTIATE_TEST_SUITE_P(
    Linux, RedactUserPaths,
    testing::Values(
        RedactionCase{"spaces_in_the_name", "/home/ann/My Videos/x.mp4", "<redacted-path>"},
        RedactionCase{"removable_media", "read /media/ann/CARD/DCIM/a.mp4", "read <redacted-path>"},
        RedactionCase{"run_media", "read /run/media/ann/disk/a.mp4", "read <redacted-path>"},
        RedactionCase{"downloads_outside_home", "wrote /data/Downloads/Vantrel/a (1).mp4", "wrote <redacted-path>"},
        RedactionCase{"system_paths_too", "/usr/share/vantrel/icon.png:1:1", "<redacted-path>"},
        RedactionCase{"home_shorthand", "open ~/Videos/a.mp4", "open <redacted-path>"},
        RedactionCase{"after_an_opener", "path=/srv/a,(/tmp/b) x:/c", "path=<redacted-path>"},
        RedactionCase{"in_a_url", "see file:///home/ann/a.mp4", "see file:<redacted-path>"},
        RedactionCase{"ends_at_its_quote", "cd '/srv/people/ann' && ls \"/tmp/a b\" now",
                      "cd '<redacted-path>' && ls \"<redacted-path>\" now"},
        RedactionCase{"unclosed_quote_to_the_line_end", "open '/tmp/a b\nnext", "open '<redacted-path>\nnext"},
        RedactionCase{"relative_paths_and_slashes_stay", "src/x.cpp:12:0 and/or 3/4 a / b /",
                      "src/x.cpp:12:0 and/or 3/4 a / b /"},
        RedactionCase{"unicode_white_space_starts_a_path", "a\xE3\x80\x80/home/x y", "a\xE3\x80\x80<redacted-path>"},
        RedactionCase{"invalid_bytes_become_replacement_characters", "bad \xFF byte", "bad \xEF\xBF\xBD byte"}),
    [](const testing::TestParamInfo<RedactionCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vantrel
