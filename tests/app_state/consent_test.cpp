// The consent state without a window: what a start reads, what "Save &
// Continue" and the settings window's check boxes store.
#include "app_state/consent.h"

#include <gtest/gtest.h>

#include "app_folders.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"
#include "text_file.h"

namespace vantrel {
namespace {

// Takes a ConsentState through loading, the first-run confirmation and a later change, and
// compares the copy in memory with what load_privacy_prefs reads back from privacy_prefs.json. The
// state holds the stored choices in privacy and separate first-run working copies, which
// load_consent fills and confirm_first_run turns into the choices. Each test has its own temporary
// home, so it starts without a file unless it calls store before load_consent.
class ConsentTest : public testing::Test {
protected:
    void store(const std::string& text) { test::write_file(app_data_dir() / "privacy_prefs.json", text); }
    static PrivacyPrefs on_disk() { return load_privacy_prefs(); }

    test::TempHome home;
    ConsentState consent;
};

TEST_F(ConsentTest, FirstStartAsksAndConfirmingUntouchedSendsNothing) {
    load_consent(consent);
    EXPECT_FALSE(first_run_choice_made(consent));
    EXPECT_FALSE(consent.first_run_statistics);
    EXPECT_FALSE(consent.first_run_crash_reports);

    confirm_first_run(consent);
    EXPECT_TRUE(first_run_choice_made(consent));
    const PrivacyPrefs stored = on_disk();
    EXPECT_TRUE(stored.consent_prompted);
    EXPECT_FALSE(stored.share_global_stats);
    EXPECT_FALSE(stored.share_crash_reports);
    EXPECT_TRUE(stored.updated_at);
    EXPECT_EQ(stored, consent.privacy);
}

TEST_F(ConsentTest, WorkingCopiesStartFromTheFileAndBecomeTheChoicesOnConfirm) {
    // The question is still open here, yet the file's true for statistics has to show up as the
    // starting value of the working copy.
    store(R"({"consentPrompted": false, "shareGlobalStats": true, "shareCrashReports": false})");
    load_consent(consent);
    EXPECT_FALSE(first_run_choice_made(consent));
    EXPECT_TRUE(consent.first_run_statistics);
    EXPECT_FALSE(consent.first_run_crash_reports);

    // The cards edit the working copies only.
    consent.first_run_statistics = false;
    consent.first_run_crash_reports = true;
    EXPECT_TRUE(consent.privacy.share_global_stats);

    confirm_first_run(consent);
    EXPECT_FALSE(consent.privacy.share_global_stats);
    EXPECT_TRUE(consent.privacy.share_crash_reports);
    EXPECT_EQ(on_disk(), consent.privacy);
}

TEST_F(ConsentTest, AnsweredFileShowsNoFirstRunWindowAndAnInvalidOneAsksAgain) {
    store(R"({"consentPrompted": true})");
    load_consent(consent);
    EXPECT_TRUE(first_run_choice_made(consent));
    EXPECT_FALSE(consent.privacy.share_global_stats);
    EXPECT_FALSE(consent.privacy.updated_at);

    // One value of the wrong form, a fraction in updatedAt, makes the whole file count as
    // unanswered, although consentPrompted is true.
    store(R"({"consentPrompted": true, "updatedAt": 1.5})");
    load_consent(consent);
    EXPECT_FALSE(first_run_choice_made(consent));
}

TEST_F(ConsentTest, ChangeInTheSettingsWindowAnswersTheQuestionAndSaves) {
    load_consent(consent);
    consent.privacy.share_crash_reports = true;
    record_privacy_change(consent.privacy);
    EXPECT_TRUE(first_run_choice_made(consent));
    ASSERT_TRUE(consent.privacy.updated_at);
    EXPECT_GT(*consent.privacy.updated_at, 1'600'000'000'000);
    // The raw text is compared, so the file must be exactly what the serialiser gives; a missing
    // file becomes an empty string and fails.
    EXPECT_EQ(read_text_file(app_data_dir() / "privacy_prefs.json").value_or(""),
              privacy_prefs_to_json(consent.privacy));
    // The first-run working copies are left alone.
    EXPECT_FALSE(consent.first_run_crash_reports);
}

}  // namespace
}  // namespace vantrel
