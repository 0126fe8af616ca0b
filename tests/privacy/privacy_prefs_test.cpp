/*
 * Pins the JSON form of the privacy choices and how they are kept on disk. The text tests call the
 * writer and the parser directly; the parser's cases run through one parameterised test, in which
 * a case without expected preferences must be refused. The file tests each create a temporary home
 * first, because loading and saving find privacy_prefs.json through the current home folder, and
 * then check the file as well as the returned values.
 */
#include "privacy/privacy_prefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app_folders.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"
#include "text_file.h"

namespace vantrel {
namespace {

TEST(PrivacyPrefsText, IsWrittenWithTwoSpacesInTableOrder) {
    // Compared as whole text, so key order, the two-space indent and the absence of a final
    // newline all count.
    EXPECT_EQ(privacy_prefs_to_json({true, false, true, 1700000000123}),
              "{\n"
              "  \"consentPrompted\": true,\n"
              "  \"shareGlobalStats\": false,\n"
              "  \"shareCrashReports\": true,\n"
              "  \"updatedAt\": 1700000000123\n"
              "}");
    // An absent time is written as null, not left out, so the file has the same four keys whatever
    // the values.
    EXPECT_EQ(privacy_prefs_to_json({}),
              "{\n  \"consentPrompted\": false,\n  \"shareGlobalStats\": false,\n  \"shareCrashReports\": false,\n"
              "  \"updatedAt\": null\n}");
}

struct ReadCase {
    const char* label;
    std::string text;
    std::optional<PrivacyPrefs> prefs;  // none: invalid
};

// GoogleTest finds this by argument-dependent lookup and shows the label when a case fails;
// without it the struct would be printed as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.label; }

class ParsePrivacyPrefs : public testing::TestWithParam<ReadCase> {};

TEST_P(ParsePrivacyPrefs, ReadsStrictly) {
    const auto parsed = parse_privacy_prefs(GetParam().text);
    if (!GetParam().prefs) {
        EXPECT_FALSE(parsed) << "read as valid";
        return;
    }
    // Has to be an ASSERT: the next check dereferences the result, which holds no value after a
    // failed parse.
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(*parsed, *GetParam().prefs);
}

// Missing keys take their defaults, while one wrong value refuses the whole text. The time must be
// a JSON integer that fits 64 signed bits: 9223372036854775807 is read, one more is refused, and
// so is 2.0 although it is whole. The array form fills the fields by position, so "[true]" sets
// the first choice and leaves the rest at their defaults. The labels become test names and must
// therefore be unique and free of blanks and hyphens.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParsePrivacyPrefs,
    testing::Values(
        ReadCase{"written_by_the_program", privacy_prefs_to_json({true, true, false, 42}),
                 PrivacyPrefs{true, true, false, 42}},
        ReadCase{"only_consent_prompted", R"({"consentPrompted": true})", PrivacyPrefs{true, false, false, {}}},
        ReadCase{"empty_object", " \n{}\t", PrivacyPrefs{}},
        ReadCase{"unknown_key_ignored", R"({"shareGlobalStats": true, "theme": "dark"})",
                 PrivacyPrefs{false, true, false, {}}},
        ReadCase{"updated_at_null", R"({"updatedAt": null})", PrivacyPrefs{}},
        ReadCase{"updated_at_negative", R"({"updatedAt": -5})", PrivacyPrefs{false, false, false, -5}},
        ReadCase{"updated_at_largest", R"({"updatedAt": 9223372036854775807})",
                 PrivacyPrefs{false, false, false, 9223372036854775807}},
        ReadCase{"array_form", "[true, false, true, 7]", PrivacyPrefs{true, false, true, 7}},
        ReadCase{"short_array_form", "[true]", PrivacyPrefs{true, false, false, {}}},
        ReadCase{"updated_at_fraction", R"({"consentPrompted": true, "updatedAt": 1.5})", std::nullopt},
        ReadCase{"updated_at_whole_fraction", R"({"updatedAt": 2.0})", std::nullopt},
        ReadCase{"updated_at_string", R"({"consentPrompted": true, "updatedAt": "1700000000000"})", std::nullopt},
        ReadCase{"updated_at_too_large", R"({"updatedAt": 9223372036854775808})", std::nullopt},
        ReadCase{"choice_as_number", R"({"shareGlobalStats": 1})", std::nullopt},
        ReadCase{"choice_as_string", R"({"shareCrashReports": "true"})", std::nullopt},
        ReadCase{"choice_null", R"({"consentPrompted": null})", std::nullopt},
        ReadCase{"key_twice", R"({"shareGlobalStats": false, "shareGlobalStats": true})", std::nullopt},
        ReadCase{"trailing_text", R"({"consentPrompted": true} x)", std::nullopt},
        ReadCase{"second_object", R"({"consentPrompted": true}{})", std::nullopt},
        ReadCase{"array_too_long", "[true, true, true, 1, 2]", std::nullopt},
        ReadCase{"not_an_object", "true", std::nullopt},
        ReadCase{"byte_order_mark", "\xEF\xBB\xBF{}", std::nullopt}, ReadCase{"empty", "", std::nullopt}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.label); });

TEST(PrivacyPrefsFile, MissingOrInvalidFileGivesTheDefaultsAndWritesNothing) {
    test::TempHome home;
    const auto file = home / ".config/vantreldesktop/privacy_prefs.json";
    EXPECT_EQ(load_privacy_prefs(), PrivacyPrefs{});
    // Loading must not create the file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(file));

    // Two valid choices stand beside one bad time. Neither may survive the load, and the text on
    // disk must stay as it was.
    test::write_file(file, R"({"consentPrompted": true, "shareCrashReports": true, "updatedAt": "yesterday"})");
    EXPECT_EQ(load_privacy_prefs(), PrivacyPrefs{});
    EXPECT_EQ(read_text_file(file).value(),
              R"({"consentPrompted": true, "shareCrashReports": true, "updatedAt": "yesterday"})");
}

TEST(PrivacyPrefsFile, SaveStampsTheTimeAndReadsBack) {
    test::TempHome home;
    PrivacyPrefs prefs{true, true, false, std::nullopt};
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // The save takes the preferences by reference and fills in the time, which is why the object
    // starts without one and is compared with the file afterwards.
    ASSERT_TRUE(save_privacy_prefs(prefs));
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    ASSERT_TRUE(prefs.updated_at);
    // Both bounds are cut to whole milliseconds like the stamp, so equality has to be allowed: a
    // quick save can fall within a single millisecond.
    EXPECT_GE(*prefs.updated_at, before);
    EXPECT_LE(*prefs.updated_at, after);

    const auto file = home / ".config/vantreldesktop/privacy_prefs.json";
    EXPECT_EQ(read_text_file(file).value(), privacy_prefs_to_json(prefs));
    EXPECT_EQ(load_privacy_prefs(), prefs);
}

TEST(PrivacyPrefsFile, FailedSaveIsReported) {
    test::TempHome home;
    // A folder where the file should be.
    std::filesystem::create_directories(app_data_dir() / "privacy_prefs.json");
    PrivacyPrefs prefs{true, false, false, std::nullopt};
    EXPECT_FALSE(save_privacy_prefs(prefs));
    // The folder cannot be read as preferences either, and loading answers with the defaults.
    EXPECT_EQ(load_privacy_prefs(), PrivacyPrefs{});
}

}  // namespace
}  // namespace vantrel
