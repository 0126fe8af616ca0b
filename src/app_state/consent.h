// The user's privacy choices while the program runs: the stored record, and
// the first-run window's working copies until the user confirms them. The
// first-run window covers the main window until the consent question has been
// answered once.
#pragma once

#include "privacy/privacy_prefs.h"

namespace vantrel {

struct ConsentState {
    PrivacyPrefs privacy;
    // What the first-run window's cards show until "Save & Continue".
    bool first_run_statistics = false;
    bool first_run_crash_reports = false;
};

// At start-up: the stored record (defaults when the file is missing or
// invalid), and the working copies from its two choices.
void load_consent(ConsentState& consent);

// Whether the consent question has been answered; until then the first-run
// window shows and the Space key does nothing.
bool first_run_choice_made(const ConsentState& consent);

// "Save & Continue": the working copies become the stored choices, the
// question counts as answered, and the record is saved (a failed save is
// ignored; the choices hold for this run).
void confirm_first_run(ConsentState& consent);

// The settings window changed a choice in `privacy` directly: the question
// counts as answered and the record is saved.
void record_privacy_change(PrivacyPrefs& privacy);

}  // namespace vantrel
