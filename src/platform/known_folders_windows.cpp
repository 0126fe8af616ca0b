#include "platform/known_folders.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace vantrel {
namespace {

// No flags and no token: the current user's folder as it is configured.
std::optional<std::filesystem::path> known_folder(REFKNOWNFOLDERID id) {
    PWSTR wide = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, 0, nullptr, &wide);
    std::optional<std::filesystem::path> folder;
    if (SUCCEEDED(result) && wide != nullptr) folder = std::filesystem::path(wide);
    // The buffer must be released even when the call fails.
    CoTaskMemFree(wide);
    return folder;
}

}  // namespace

std::optional<std::filesystem::path> roaming_app_data_folder() { return known_folder(FOLDERID_RoamingAppData); }

std::optional<std::filesystem::path> local_app_data_folder() { return known_folder(FOLDERID_LocalAppData); }

std::optional<std::filesystem::path> downloads_folder() { return known_folder(FOLDERID_Downloads); }

}  // namespace vantrel
