// Fixed system folders where a shared library may be taken from when it is
// not beside the executable. The loader's own search path is never used.
#pragma once

#include <filesystem>
#include <vector>

namespace vantrel {

// Linux: /usr/local/lib, the multiarch folder of this build's architecture
// (e.g. /usr/lib/x86_64-linux-gnu), then /usr/lib. Windows: none, libraries
// are looked for beside the executable only.
std::vector<std::filesystem::path> system_library_dirs();

}  // namespace vantrel
