/*
 * Moves the privacy choices between the stored record and the first-run window's working copies.
 * load_consent has to run before confirm_first_run, which overwrites both stored choices with
 * whatever the copies hold, so unloaded copies would store their false defaults.
 */
#include "app_state/consent.h"

namespace vantrel {

void load_consent(ConsentState& consent) {
    consent.privacy = load_privacy_prefs();
    consent.first_run_statistics = consent.privacy.share_global_stats;
    consent.first_run_crash_reports = consent.privacy.share_crash_reports;
}

bool first_run_choice_made(const ConsentState& consent) { return consent.privacy.consent_prompted; }

void confirm_first_run(ConsentState& consent) {
    consent.privacy.consent_prompted = true;
    consent.privacy.share_global_stats = consent.first_run_statistics;
    consent.privacy.share_crash_reports = consent.first_run_crash_reports;
    (void)save_privacy_prefs(consent.privacy);
}

void record_privacy_change(PrivacyPrefs& privacy) {
    privacy.consent_prompted = true;
    (void)save_privacy_prefs(privacy);
}

}  // namespace vantrel
