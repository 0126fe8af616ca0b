/*
 * Lists fixed Linux library folders, picking the multiarch one at compile time; architectures
 * without a branch here get two entries.
 */
#include "platform/system_library_dirs.h"

namespace vantrel {

std::vector<std::filesystem::path> system_library_dirs() {
    std::vector<std::filesystem::path> dirs{"/usr/local/lib"};
#if defined(__x86_64__)
    dirs.emplace_back("/usr/lib/x86_64-linux-gnu");
#elif defined(__aarch64__)
    dirs.emplace_back("/usr/lib/aarch64-linux-gnu");
#endif
    dirs.emplace_back("/usr/lib");
    return dirs;
}

}  // namespace vantrel
