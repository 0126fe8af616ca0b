// Downloading the installer of a newer version into the updates folder. The
// body is streamed: each piece is written and hashed before the next is read,
// and the file is kept only when its SHA-512 digest equals the manifest's.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "channel.h"
#include "updater/update_events.h"

namespace vantrel {

inline constexpr std::chrono::milliseconds INSTALLER_TIME_LIMIT{600'000};

// The size a Content-Length value gives: an unsigned decimal number with an
// optional leading "+"; 0 (unknown) when it is missing or anything else.
std::uint64_t content_length_bytes(std::optional<std::string_view> value);

// The progress after `received` of `total` bytes (total 0: unknown).
DownloadProgress download_progress(std::uint64_t received, std::uint64_t total);

// Downloads base_url + "/" + info.path into `folder` (replacing a file of
// that name), reporting progress after each piece, and verifies it. Returns
// the installer's full path, or the text the user is shown:
//   "Invalid update metadata." (unsafe name or empty digest; nothing fetched),
//   "Download failed: {}" (no answer, TLS, status 400 or above),
//   "Could not create update file: {}",
//   "Network interrupted: {}" (reading the body failed, time-out included),
//   "Disk write error: {}",
//   "Invalid SHA-512 checksum format in update manifest.",
//   "Downloaded update failed SHA-512 security verification and was deleted.".
// After the file was created, every failure deletes it. Blocks for up to
// `time_limit`.
std::expected<std::filesystem::path, std::string> fetch_installer(
    const UpdateInfo& info, const std::string& base_url, const std::filesystem::path& folder,
    const std::function<void(const DownloadProgress&)>& on_progress,
    std::chrono::milliseconds time_limit = INSTALLER_TIME_LIMIT);

// fetch_installer into updates_dir(), or that folder's refusal.
std::expected<std::filesystem::path, std::string> fetch_installer_into_updates(
    const UpdateInfo& info, const std::string& base_url, const std::function<void(const DownloadProgress&)>& on_progress);

// Runs fetch_installer from update_base_url() into updates_dir() on a thread
// of its own, which sends DownloadProgress messages, then InstallerReady or
// UpdateFailed; never joined. A closed channel is ignored.
void download_installer(UpdateInfo info, Sender<UpdateEvent> sender);

}  // namespace vantrel
