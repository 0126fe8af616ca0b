/*
 * Hands the package to the desktop's opener like a document and passes that call's result back
 * unchanged.
 */
#include "platform/update_installer.h"

#include "platform/desktop_open.h"

namespace vantrel {

std::string_view update_manifest_name() { return "latest-linux.yml"; }

std::string_view installer_extension() { return ".deb"; }

std::expected<void, std::string> hand_over_installer(const std::filesystem::path& installer) {
    return open_with_desktop(installer.string());
}

}  // namespace vantrel
