/*
 * Gives an empty list, so no system folder is offered.
 */
#include "platform/system_program_dirs.h"

namespace vantrel {

std::vector<std::filesystem::path> system_program_dirs() { return {}; }

}  // namespace vantrel
