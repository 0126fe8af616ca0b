// Looking for a newer version: the update server's manifest for this system
// is fetched, read and compared with the running version. Started once,
// silently, at every start and again by "Check for Updates".
#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>

#include "channel.h"
#include "updater/update_events.h"

namespace vantrel {

inline constexpr std::chrono::milliseconds MANIFEST_TIME_LIMIT{6'000};
inline constexpr std::size_t MANIFEST_SIZE_LIMIT = 10 * 1024 * 1024;

// The newer version the manifest at base_url + "/" + the manifest name
// describes, or none when its version is not above the running one. The
// error is the text a manual check shows:
//   "Could not reach update server: {}" (no answer, TLS, time-out, status 400 or above),
//   "Invalid update manifest response." (body unreadable, over 10 MiB, not UTF-8),
//   "Update manifest is missing version, installer filename, or SHA-512 checksum."
// Blocks for up to `time_limit`.
std::expected<std::optional<UpdateInfo>, std::string> check_update_manifest(
    const std::string& base_url, std::chrono::milliseconds time_limit = MANIFEST_TIME_LIMIT);

// The message for a check's outcome: a newer version, UpToDate, or the
// failure, which only a manual check reports (an automatic one says UpToDate).
UpdateEvent update_check_event(const std::expected<std::optional<UpdateInfo>, std::string>& outcome, bool manual);

// Runs the check against update_base_url() on a thread of its own, which
// sends one message and ends; never joined. A closed channel is ignored.
void check_for_update(Sender<UpdateEvent> sender, bool manual);

}  // namespace vantrel
