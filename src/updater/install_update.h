// "Restart & Install": the verified installer, which must still lie inside
// the updates folder and be this system's kind of installer, is handed to the
// system. The caller ends the program when this succeeds.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

// The canonical form of `installer` when it lies inside `updates_folder`
// (compared in canonical form, so links are followed) and ends with the
// installer extension. The error is the text for the user:
//   "Update installer missing: {}" (it cannot be resolved),
//   "Refusing to execute installer outside verified updates directory.".
std::expected<std::filesystem::path, std::string> installer_inside(const std::filesystem::path& installer,
                                                                   const std::filesystem::path& updates_folder);

// Whether the file at `installer` still has the manifest's SHA-512 digest
// `sha512` (Base64); the error is the text for the user:
//   "Invalid SHA-512 checksum format in update manifest.",
//   "Update installer could not be read: {}",
//   "Update installer no longer matches its SHA-512 digest; it was not installed.".
std::expected<void, std::string> installer_matches(const std::filesystem::path& installer, std::string_view sha512);

// Checks `installer` against updates_dir() (and the folder itself), checks
// its digest again right before, and hands it over (Linux: to the desktop's
// package installer; Windows: starts it). The error is the updates folder's
// refusal, one of the texts above or "Failed to launch installer: {}".
std::expected<void, std::string> install_update(const std::filesystem::path& installer, std::string_view sha512);

}  // namespace vantrel
