// "Restart & Install": the verified installer, which must still lie inside
// the updates folder and be this system's kind of installer, is handed to the
// system. The caller ends the program when this succeeds.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace vantrel {

// The canonical form of `installer` when it lies inside `updates_folder`
// (compared in canonical form, so links are followed) and ends with the
// installer extension. The error is the text for the user:
//   "Update installer missing: {}" (it cannot be resolved),
//   "Refusing to execute installer outside verified updates directory.".
std::expected<std::filesystem::path, std::string> installer_inside(const std::filesystem::path& installer,
                                                                   const std::filesystem::path& updates_folder);

// Checks `installer` against updates_dir() and hands it over (Linux: to the
// desktop's package installer; Windows: starts it). The error is one of the
// texts above or "Failed to launch installer: {}".
std::expected<void, std::string> install_update(const std::filesystem::path& installer);

}  // namespace vantrel
