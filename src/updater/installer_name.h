// The only installer file names the program downloads and hands over: plain
// names that cannot leave the updates folder and name this system's kind of
// installer.
#pragma once

#include <string_view>

namespace vantrel {

// True exactly when `name` is not empty, holds no "..", consists of ASCII
// letters, digits, "-", "." and "_" only, and ends (in any letter case) with
// the installer extension of this system (".deb" on Linux, ".exe" on
// Windows).
bool is_safe_installer_name(std::string_view name);

// Whether `name` ends with the installer extension, in any letter case.
bool has_installer_extension(std::string_view name);

}  // namespace vantrel
