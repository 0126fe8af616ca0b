#include "updater/install_update.h"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "app_folders.h"
#include "platform/update_installer.h"
#include "updater/installer_name.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

using std::filesystem::path;

// Whether `inner` is below `folder`, component by component.
bool lies_below(const path& inner, const path& folder) {
    const auto [folder_end, inner_at] = std::ranges::mismatch(folder, inner);
    return folder_end == folder.end() && inner_at != inner.end();
}

}  // namespace

std::expected<path, std::string> installer_inside(const path& installer, const path& updates_folder) {
    std::error_code error;
    path folder = std::filesystem::canonical(updates_folder, error);
    if (error) folder = updates_folder;
    const path resolved = std::filesystem::canonical(installer, error);
    if (error) return std::unexpected(fmt::format("Update installer missing: {}", error.message()));
    if (!lies_below(resolved, folder) || !has_installer_extension(path_text(resolved.filename()))) {
        return std::unexpected(std::string("Refusing to execute installer outside verified updates directory."));
    }
    return resolved;
}

std::expected<void, std::string> install_update(const path& installer) {
    const auto checked = installer_inside(installer, updates_dir());
    if (!checked) return std::unexpected(checked.error());
    if (auto handed_over = hand_over_installer(*checked); !handed_over) {
        return std::unexpected(fmt::format("Failed to launch installer: {}", handed_over.error()));
    }
    return {};
}

}  // namespace vantrel
