// The desktop's package installer as xdg-open finds it on a desktop without a
// known environment: the default application of the package's type in the
// user's mimeapps.list. Here it is a script that writes down the path it was
// handed, so a test sees what "Restart & Install" handed over.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_home.h"

namespace vantrel::test {

class RecordingInstaller {
public:
    // Registers the script in `home` and makes the environment (inherited by
    // programs the test starts) look like a desktop xdg-open does not know.
    explicit RecordingInstaller(const TempHome& home);

    // The path the script was handed, once it has run; none when it has not
    // run within `timeout`.
    std::optional<std::string> wait_for_handed_path(std::chrono::milliseconds timeout) const;

private:
    std::filesystem::path record_;
    ScopedEnvVar desktop_{"XDG_CURRENT_DESKTOP", std::nullopt};
    ScopedEnvVar session_{"DESKTOP_SESSION", std::nullopt};
    ScopedEnvVar data_dirs_;
};

// Whether xdg-open and the file program it asks for a file's type are here.
bool recording_installer_usable();

}  // namespace vantrel::test
