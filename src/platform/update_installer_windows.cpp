/*
 * Launches the installer file itself with an empty argument list and passes the launcher's result
 * back unchanged.
 */
#include "platform/update_installer.h"

#include "platform/child_process.h"

namespace vantrel {

std::string_view update_manifest_name() { return "latest.yml"; }

std::string_view installer_extension() { return ".exe"; }

std::expected<void, std::string> hand_over_installer(const std::filesystem::path& installer) {
    return launch_detached(installer, {});
}

}  // namespace vantrel
