/*
 * Gives an empty list, so a loop over it does nothing.
 */
#include "platform/system_library_dirs.h"

namespace vantrel {

std::vector<std::filesystem::path> system_library_dirs() { return {}; }

}  // namespace vantrel
