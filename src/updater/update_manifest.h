// The update server's manifest: a small YAML-like text of which only four
// keys are read, line by line, wherever they stand and however indented.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// A newer version as the manifest describes it.
struct UpdateInfo {
    std::string version;                      // as written ("2.1.0", "v2.1.0"); shown to the user
    std::string path;                         // the installer's file name; a safe installer name
    std::string sha512;                       // the installer's digest, standard Base64 (88 characters)
    std::optional<std::string> release_date;  // as written; none when the manifest has none

    bool operator==(const UpdateInfo&) const = default;
};

// The four values as found, before any check.
struct ManifestFields {
    std::optional<std::string> version;       // "version:", the last wins
    std::optional<std::string> path;          // "path:", the last wins
    std::optional<std::string> sha512;        // "sha512:", the first wins
    std::optional<std::string> release_date;  // "releaseDate:", the last wins

    bool operator==(const ManifestFields&) const = default;
};

// Reads each line (carriage return before the line feed dropped, white space
// trimmed; lines under 5 bytes skipped) that starts with one of the keys,
// colon included. Its value is the rest of the line trimmed, then stripped of
// single quotes at both ends, then of double quotes at both ends.
ManifestFields read_manifest_fields(std::string_view text);

// The description of the manifest's version when version, path and sha512
// are present, path is a safe installer name and sha512 is 64 bytes of
// standard Base64; none otherwise. An empty version is accepted.
std::optional<UpdateInfo> update_info_from_fields(const ManifestFields& fields);

}  // namespace vantrel
