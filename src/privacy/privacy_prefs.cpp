/*
 * Turns the privacy choices into JSON text and back, and loads or saves them through the
 * stored-file helpers. One table ties each JSON key to its struct member, and both the writer and
 * the reader walk it, so key order and meaning stay the same in both directions. Parsing stops at
 * the first bad value and returns an error instead of a partly filled result.
 */
#include "privacy/privacy_prefs.h"

#include <array>
#include <chrono>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "stored_json_file.h"
#include "strict_json.h"

namespace vantrel {
namespace {

using nlohmann::json;

constexpr std::string_view FILE_NAME = "privacy_prefs.json";

// `member` points to a bool within PrivacyPrefs, so `prefs.*member` reads or sets the choice that
// belongs to `key`.
struct ChoiceKey {
    std::string_view key;
    bool PrivacyPrefs::*member;
};

// The three choices in file order; updatedAt follows them.
constexpr std::array<ChoiceKey, 3> CHOICE_KEYS = {{
    {"consentPrompted", &PrivacyPrefs::consent_prompted},
    {"shareGlobalStats", &PrivacyPrefs::share_global_stats},
    {"shareCrashReports", &PrivacyPrefs::share_crash_reports},
}};
constexpr std::string_view UPDATED_AT_KEY = "updatedAt";
// The order also gives the positions in the array form of the file. The parser uses the same index
// for `CHOICE_KEYS` and takes the last entry as updatedAt, so a new choice belongs before it and
// the array size has to grow with it.
constexpr std::array<std::string_view, 4> FILE_KEYS = {CHOICE_KEYS[0].key, CHOICE_KEYS[1].key, CHOICE_KEYS[2].key,
                                                       UPDATED_AT_KEY};

std::expected<bool, std::string> read_choice(const json& value, std::string_view key) {
    if (!value.is_boolean()) return std::unexpected(fmt::format("`{}` must be a boolean, not {}", key, value.dump()));
    return value.get<bool>();
}

std::expected<std::optional<std::int64_t>, std::string> read_updated_at(const json& value) {
    // This is a success that holds an empty optional, not an error: null means that no time is
    // stored.
    if (value.is_null()) return std::nullopt;
    // The JSON library marks parsed non-negative integers as unsigned, so this branch takes the
    // negative ones. The next one takes the rest up to 9223372036854775807; one more is refused,
    // and so is 1.0, which is a floating-point number.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max()) {
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    return std::unexpected(
        fmt::format("`{}` must be a whole number of 64 bits or null, not {}", UPDATED_AT_KEY, value.dump()));
}

std::int64_t now_in_milliseconds() {
    const auto since_epoch = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return std::max<std::int64_t>(0, since_epoch.count());
}

}  // namespace

std::string privacy_prefs_to_json(const PrivacyPrefs& prefs) {
    std::string text = "{\n";
    // Each choice can end with a comma because updatedAt always follows. Nothing needs escaping,
    // since the keys are constants and the values are booleans.
    for (const ChoiceKey& choice : CHOICE_KEYS) text += fmt::format("  \"{}\": {},\n", choice.key, prefs.*choice.member);
    const std::string updated_at = prefs.updated_at ? fmt::format("{}", *prefs.updated_at) : "null";
    text += fmt::format("  \"{}\": {}\n}}", UPDATED_AT_KEY, updated_at);
    return text;
}

std::expected<PrivacyPrefs, std::string> parse_privacy_prefs(std::string_view text) {
    auto document = parse_strict_json(text);
    if (!document) return std::unexpected(document.error());
    const auto values = stored_values(*document, FILE_KEYS);
    if (!values) {
        // A length of zero marks a document that is neither an object nor an array. Otherwise the
        // array was too long: five values give "5 values where at most 4 are read".
        if (values.error().array_length == 0)
            return std::unexpected(fmt::format("expected an object or an array, not {}", document->dump()));
        return std::unexpected(
            fmt::format("{} values where at most {} are read", values.error().array_length, FILE_KEYS.size()));
    }

    PrivacyPrefs prefs;
    for (std::size_t i = 0; i < CHOICE_KEYS.size(); ++i) {
        // A missing value leaves the member at its default, which is off for all three choices.
        if (!(*values)[i]) continue;
        auto choice = read_choice(*(*values)[i], CHOICE_KEYS[i].key);
        if (!choice) return std::unexpected(choice.error());
        prefs.*CHOICE_KEYS[i].member = *choice;
    }
    if (const json* stored = values->back()) {
        auto updated_at = read_updated_at(*stored);
        if (!updated_at) return std::unexpected(updated_at.error());
        prefs.updated_at = *updated_at;
    }
    return prefs;
}

PrivacyPrefs load_privacy_prefs() { return load_stored_file<PrivacyPrefs>(FILE_NAME, parse_privacy_prefs); }

std::expected<void, std::string> save_privacy_prefs(PrivacyPrefs& prefs) {
    // The time is set before the text is made, so the file contains it. It is written into the
    // caller's object and stays there even if saving fails.
    prefs.updated_at = now_in_milliseconds();
    return save_stored_file(FILE_NAME, privacy_prefs_to_json(prefs));
}

}  // namespace vantrel
