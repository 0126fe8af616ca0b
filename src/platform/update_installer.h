// How updates reach this system: which manifest the update server publishes
// for it, what kind of file its installer is, and how a verified installer is
// handed to the system.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

// Linux: "latest-linux.yml"; Windows: "latest.yml".
std::string_view update_manifest_name();

// The installer's file name ending, lower case with its dot. Linux: ".deb"
// (a Debian package); Windows: ".exe".
std::string_view installer_extension();

// Starts the installation of `installer` as a detached process and returns
// without waiting. Linux: the desktop's package installer opens the package
// (xdg-open); Windows: the installer itself runs, without arguments. The
// error says that nothing could be started.
std::expected<void, std::string> hand_over_installer(const std::filesystem::path& installer);

}  // namespace vantrel
