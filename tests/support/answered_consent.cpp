/*
 * Saves otherwise default choices with the prompt marked as answered; a failed save fails the
 * calling test.
 */
#include "support/answered_consent.h"

#include <gtest/gtest.h>

#include "privacy/privacy_prefs.h"

namespace vantrel::test {

void write_answered_consent() {
    PrivacyPrefs answered;
    answered.consent_prompted = true;
    const auto saved = save_privacy_prefs(answered);
    ASSERT_TRUE(saved) << saved.error();
}

}  // namespace vantrel::test
