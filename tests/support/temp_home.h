// A temporary home folder for tests of per-user folders: HOME points at a
// fresh TempDir and XDG_CONFIG_HOME / XDG_DATA_HOME are unset, so the folders
// below HOME apply. Everything is restored afterwards; the real home is never
// touched.
#pragma once

#include <filesystem>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vantrel::test {

class TempHome {
public:
    TempHome();

    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return dir_ / name; }

private:
    TempDir dir_;
    ScopedEnvVar home_;
    ScopedEnvVar config_home_;
    ScopedEnvVar data_home_;
};

}  // namespace vantrel::test
