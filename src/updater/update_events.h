// The messages the update check and the installer download send to the
// window on its update channel (many senders, one receiver).
#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include "updater/update_manifest.h"

namespace vantrel {

// The manifest names a newer version than the running one.
struct UpdateAvailable {
    UpdateInfo info;
};

// No newer version; also what an automatic check sends when it failed.
struct UpToDate {
    bool manual = false;  // the user asked for the check
};

// After each piece of the installer. A megabyte is 1,048,576 bytes; the total
// is 0 and the fraction stays 0 when the server did not say the size.
struct DownloadProgress {
    float fraction = 0.0f;  // 0 to 1
    float megabytes_received = 0.0f;
    float megabytes_total = 0.0f;
};

// The installer is in the updates folder and its digest matched.
struct InstallerReady {
    std::filesystem::path installer;
};

// A manual check or a download failed; the text is for the user.
struct UpdateFailed {
    std::string error;
};

using UpdateEvent = std::variant<UpdateAvailable, UpToDate, DownloadProgress, InstallerReady, UpdateFailed>;

}  // namespace vantrel
