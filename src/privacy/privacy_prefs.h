// The user's privacy choices, kept in privacy_prefs.json in the application
// data folder: whether the consent question was answered and which of the two
// reports may be sent. Both choices default to off.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

struct PrivacyPrefs {
    bool consent_prompted = false;     // consentPrompted
    bool share_global_stats = false;   // shareGlobalStats
    bool share_crash_reports = false;  // shareCrashReports
    std::optional<std::int64_t> updated_at;  // updatedAt: milliseconds since 1970-01-01 UTC

    bool operator==(const PrivacyPrefs&) const = default;
};

// The file's text: two-space indentation, one key per line in the order
// consentPrompted, shareGlobalStats, shareCrashReports, updatedAt (null when
// none), no final line break.
std::string privacy_prefs_to_json(const PrivacyPrefs& prefs);

// Reads the file's text strictly: an object (unknown keys skipped, missing
// keys defaulted) or an array of up to four values in file order. Duplicate
// keys, wrong types (updatedAt must be a whole number that fits 64 bits, or
// null) and trailing text are errors.
std::expected<PrivacyPrefs, std::string> parse_privacy_prefs(std::string_view text);

// Reads privacy_prefs.json; the defaults when it is missing, unreadable or
// invalid. Safe on any thread; takes no lock.
PrivacyPrefs load_privacy_prefs();

// Sets updated_at to now (0 before 1970) and writes privacy_prefs.json whole.
std::expected<void, std::string> save_privacy_prefs(PrivacyPrefs& prefs);

}  // namespace vantrel
