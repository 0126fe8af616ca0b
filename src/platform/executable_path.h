// Where the running program's own file lies; the tools and the playback
// library are looked for beside it.
#pragma once

#include <filesystem>
#include <optional>

namespace vantrel {

// The full path of the running executable, or empty when the system cannot
// tell (Linux: /proc/self/exe; Windows: GetModuleFileNameW).
std::optional<std::filesystem::path> executable_path();

}  // namespace vantrel
