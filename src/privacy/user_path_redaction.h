// Removing paths inside users' folders from crash reports, since they name
// the user: "X:\Users\..." or "X:/Users/..." with any drive letter, any path
// below "/home/", and anything below the user's own home folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Each such path, from its start up to the next white space, double quote or
// single quote (or the end), becomes "<redacted-path>". Works on characters:
// "open C:\Users\ann\a b.txt failed" -> "open <redacted-path> b.txt failed".
// `home` counts when it is absolute and not the root folder; it is matched
// as a whole folder ("/root" covers "/root/x", not "/rootfs"). Bytes that are
// not UTF-8 come out as U+FFFD.
std::string redact_user_paths(std::string_view text, const std::optional<std::filesystem::path>& home);

// The same with the running user's home folder.
std::string redact_user_paths(std::string_view text);

}  // namespace vantrel
