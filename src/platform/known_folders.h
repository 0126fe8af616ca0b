// The per-user base folders the program builds its own folders on. Each
// lookup asks the system afresh; an empty result means the folder cannot be
// determined (on Linux, for example, when HOME is not set).
#pragma once

#include <filesystem>
#include <optional>

namespace vantrel {

// Roaming application data: Windows FOLDERID_RoamingAppData; Linux
// $XDG_CONFIG_HOME, else ~/.config.
std::optional<std::filesystem::path> roaming_app_data_folder();

// Local application data: Windows FOLDERID_LocalAppData; Linux
// $XDG_DATA_HOME, else ~/.local/share.
std::optional<std::filesystem::path> local_app_data_folder();

// The user's Downloads folder: Windows FOLDERID_Downloads; Linux the
// XDG_DOWNLOAD_DIR entry of user-dirs.dirs, else ~/Downloads.
std::optional<std::filesystem::path> downloads_folder();

}  // namespace vantrel
