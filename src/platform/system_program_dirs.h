// Fixed system folders where external programs may be taken from when they
// are not beside the executable. PATH is never consulted.
#pragma once

#include <filesystem>
#include <vector>

namespace vantrel {

// Linux: /usr/local/bin, then /usr/bin. Windows: none, programs are looked
// for beside the executable only.
std::vector<std::filesystem::path> system_program_dirs();

}  // namespace vantrel
