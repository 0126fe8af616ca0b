/*
 * Picks four values out of the manifest text and turns them into an UpdateInfo if they pass the
 * checks. read_manifest_fields only collects, driven by the MANIFEST_KEYS table;
 * update_info_from_fields then judges the result, so a malformed value is not noticed until that
 * second step.
 */
#include "updater/update_manifest.h"

#include "updater/installer_name.h"
#include "updater/sha512_digest.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

// The length of "path:", the shortest key; a shorter line cannot match.
constexpr std::size_t SHORTEST_LINE = 5;

std::string_view strip_both_ends(std::string_view value, char quote) {
    while (value.starts_with(quote)) value.remove_prefix(1);
    while (value.ends_with(quote)) value.remove_suffix(1);
    return value;
}

// The order matters: '"a"' becomes a, but "'a'" keeps its single quotes, because they are
// uncovered only after their turn has passed.
std::string field_value(std::string_view rest) {
    return std::string(strip_both_ends(strip_both_ends(trim_white_space(rest), '\''), '"'));
}

enum class Repeat { LastWins, FirstWins };

// Ties a key to the ManifestFields member it fills, so a new key needs only a table row and a
// member.
struct ManifestKey {
    std::string_view key;
    std::optional<std::string> ManifestFields::*field;
    Repeat repeat;
};

constexpr ManifestKey MANIFEST_KEYS[] = {
    {"version:", &ManifestFields::version, Repeat::LastWins},
    {"path:", &ManifestFields::path, Repeat::LastWins},
    {"sha512:", &ManifestFields::sha512, Repeat::FirstWins},
    {"releaseDate:", &ManifestFields::release_date, Repeat::LastWins},
};

}  // namespace

ManifestFields read_manifest_fields(std::string_view text) {
    ManifestFields fields;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a line feed; the rest of the text is then consumed, which ends
        // the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = trim_white_space(line);
        if (line.size() < SHORTEST_LINE) continue;
        for (const ManifestKey& entry : MANIFEST_KEYS) {
            if (!line.starts_with(entry.key)) continue;
            std::optional<std::string>& field = fields.*entry.field;
            // An empty value counts as found too, so a first "sha512:" with nothing after it
            // blocks later ones.
            if (entry.repeat == Repeat::LastWins || !field) field = field_value(line.substr(entry.key.size()));
            break;
        }
    }
    return fields;
}

std::optional<UpdateInfo> update_info_from_fields(const ManifestFields& fields) {
    if (!fields.version || !fields.path || !fields.sha512) return std::nullopt;
    // The decoded digest serves only as a check; the Base64 text is what gets passed on.
    if (!is_safe_installer_name(*fields.path) || !sha512_from_base64(*fields.sha512)) return std::nullopt;
    return UpdateInfo{*fields.version, *fields.path, *fields.sha512, fields.release_date};
}

}  // namespace vantrel
