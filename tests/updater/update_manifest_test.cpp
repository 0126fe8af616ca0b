/*
 * Tests the two steps between a manifest's text and an UpdateInfo, without a server.
 * read_manifest_fields scans lines for four keys and gives each as an optional text, without
 * judging it. update_info_from_fields then demands a version, an acceptable installer name and a
 * 64-byte digest, and gives nothing if one of them fails. The split shows in the cases: the reader
 * returns "abc" as a digest, and the second step is where such a value is refused.
 */
#include "updater/update_manifest.h"

#include <gtest/gtest.h>

#include <string>

#include "support/https_test_server.h"

namespace vantrel {
namespace {

// A valid digest text (64 bytes in standard Base64) and others that are not.
const std::string DIGEST = test::base64_text(std::string(64, '\x11'));
// Differs from DIGEST so that a manifest with two sha512 lines shows which one was taken.
const std::string OTHER_DIGEST = test::base64_text(std::string(64, '\x22'));

// An absent key is nullopt and a key with nothing after its colon is an empty string; the cases
// keep the two apart.
struct FieldsCase {
    const char* label;
    std::string manifest;
    ManifestFields fields;
};

// Lets googletest name a failing case by its label.
void PrintTo(const FieldsCase& c, std::ostream* out) { *out << c.label; }

class ReadManifestFields : public testing::TestWithParam<FieldsCase> {};

TEST_P(ReadManifestFields, FindsTheFourKeysOnTheirLines) {
    // The members are compared one by one, so a failure names the field that is wrong.
    const ManifestFields fields = read_manifest_fields(GetParam().manifest);
    EXPECT_EQ(fields.version, GetParam().fields.version);
    EXPECT_EQ(fields.path, GetParam().fields.path);
    EXPECT_EQ(fields.sha512, GetParam().fields.sha512);
    EXPECT_EQ(fields.release_date, GetParam().fields.release_date);
}

// Lines are trimmed before the key is looked for, so an indented sha512 counts but "- sha512" does
// not, as it begins with a dash. Trimming covers Unicode blanks too, here C2 A0 and E3 80 80.
// Single quotes come off before double ones: '"2.1.0"' loses both kinds, while "'2.1.0'" keeps the
// inner single quotes. For sha512 the first line wins, for the other keys the last. "path:" is
// just long enough to be a key and gives an empty value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadManifestFields,
    testing::Values(
        FieldsCase{"plain",
                   "version: 2.1.0\npath: v.deb\nsha512: " + DIGEST + "\nreleaseDate: '2025-03-01T10:00:00.000Z'\n",
                   {"2.1.0", "v.deb", DIGEST, "2025-03-01T10:00:00.000Z"}},
        FieldsCase{"carriage_returns_and_no_final_line_break", "version: 2.1.0\r\npath: v.deb\r\nsha512: abc",
                   {"2.1.0", "v.deb", "abc", std::nullopt}},
        FieldsCase{"single_quotes", "version: '2.1.0'", {"2.1.0", std::nullopt, std::nullopt, std::nullopt}},
        FieldsCase{"double_quotes", "version: \"2.1.0\"", {"2.1.0", std::nullopt, std::nullopt, std::nullopt}},
        FieldsCase{"double_inside_single", "version: '\"2.1.0\"'", {"2.1.0", std::nullopt, std::nullopt, std::nullopt}},
        FieldsCase{"single_inside_double_stays", "version: \"'2.1.0'\"",
                   {"'2.1.0'", std::nullopt, std::nullopt, std::nullopt}},
        FieldsCase{"repeated_quotes", "version: ''2.1.0''", {"2.1.0", std::nullopt, std::nullopt, std::nullopt}},
        FieldsCase{"repeated_keys",
                   "version: 2.0.5\npath: old.deb\nsha512: " + DIGEST + "\nreleaseDate: 2024\nversion: 2.1.0\n"
                   "path: new.deb\nsha512: " + OTHER_DIGEST + "\nreleaseDate: 2025\n",
                   {"2.1.0", "new.deb", DIGEST, "2025"}},
        FieldsCase{"indented_sha512_in_a_list_comes_first",
                   "version: 2.1.0\nfiles:\n  - url: v.deb\n    sha512: " + DIGEST + "\n    size: 1234\npath: v.deb\n"
                   "sha512: " + OTHER_DIGEST + "\n",
                   {"2.1.0", "v.deb", DIGEST, std::nullopt}},
        FieldsCase{"list_item_line_is_not_a_key", "- sha512: abc\n  version:   2.2.0  \t\n",
                   {"2.2.0", std::nullopt, std::nullopt, std::nullopt}},
        FieldsCase{"keys_are_case_sensitive_and_need_their_colon",
                   "Version: 9.0.0\nversionCode: 7\n# version: 8.0.0\npaths: x.deb\nSHA512: abc\n",
                   {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        FieldsCase{"no_blank_after_the_colon", "version:2.1.0\npath:v.deb",
                   {"2.1.0", "v.deb", std::nullopt, std::nullopt}},
        FieldsCase{"five_byte_line_counts_shorter_does_not", "path:\nver:\n",
                   {std::nullopt, "", std::nullopt, std::nullopt}},
        FieldsCase{"unicode_white_space_trimmed", "\xC2\xA0version: 2.1.0\xE3\x80\x80",
                   {"2.1.0", std::nullopt, std::nullopt, std::nullopt}},
        FieldsCase{"empty", "", {}}),
    [](const testing::TestParamInfo<FieldsCase>& info) { return std::string(info.param.label); });

// valid says whether an UpdateInfo is expected at all; its content is compared with the same
// fields.
struct InfoCase {
    const char* label;
    ManifestFields fields;
    bool valid;
};

void PrintTo(const InfoCase& c, std::ostream* out) { *out << c.label; }

class UpdateInfoFromFields : public testing::TestWithParam<InfoCase> {};

TEST_P(UpdateInfoFromFields, NeedsVersionSafeNameAndSixtyFourByteDigest) {
    const auto info = update_info_from_fields(GetParam().fields);
    // Has to be an ASSERT: after a mismatch the lines below would read optionals that may be
    // empty.
    ASSERT_EQ(info.has_value(), GetParam().valid);
    // A rejected case ends here, having no info to compare.
    if (!info) return;
    // The fields can be opened because each valid case sets version, path and sha512. They must
    // come through unchanged; the digest stays Base64 text and is not replaced by its bytes.
    EXPECT_EQ(info->version, *GetParam().fields.version);
    EXPECT_EQ(info->path, *GetParam().fields.path);
    EXPECT_EQ(info->sha512, *GetParam().fields.sha512);
    EXPECT_EQ(info->release_date, GetParam().fields.release_date);
}

// The version must be present but may be empty, and the release date may be missing. The hex
// digest is a trap: 128 letters are well-formed Base64, but they decode to 128 / 4 * 3 = 96 bytes
// and fail on size. The URL-safe digest has the proper 88 characters and fails on its alphabet
// instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateInfoFromFields,
    testing::Values(
        InfoCase{"complete", {"2.1.0", "v.deb", DIGEST, "2025-01-01"}, true},
        InfoCase{"without_release_date", {"2.1.0", "v.deb", DIGEST, std::nullopt}, true},
        InfoCase{"empty_version", {"", "v.deb", DIGEST, std::nullopt}, true},
        InfoCase{"no_version", {std::nullopt, "v.deb", DIGEST, std::nullopt}, false},
        InfoCase{"no_path", {"2.1.0", std::nullopt, DIGEST, std::nullopt}, false},
        InfoCase{"no_digest", {"2.1.0", "v.deb", std::nullopt, std::nullopt}, false},
        InfoCase{"path_leaves_the_folder", {"2.1.0", "../x.deb", DIGEST, std::nullopt}, false},
        InfoCase{"path_with_a_blank", {"2.1.0", "setup 2.deb", DIGEST, std::nullopt}, false},
        InfoCase{"path_of_another_kind", {"2.1.0", "setup.msi", DIGEST, std::nullopt}, false},
        InfoCase{"empty_path", {"2.1.0", "", DIGEST, std::nullopt}, false},
        InfoCase{"digest_of_63_bytes", {"2.1.0", "v.deb", test::base64_text(std::string(63, 'a')), std::nullopt}, false},
        InfoCase{"digest_of_65_bytes", {"2.1.0", "v.deb", test::base64_text(std::string(65, 'a')), std::nullopt}, false},
        InfoCase{"url_safe_digest",
                 {"2.1.0", "v.deb", std::string(86, '_') + "==", std::nullopt}, false},
        InfoCase{"digest_as_hex", {"2.1.0", "v.deb", std::string(128, 'a'), std::nullopt}, false}),
    [](const testing::TestParamInfo<InfoCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vantrel
