/*
 * Builds a fixed list without checking that the folders exist.
 */
#include "platform/system_program_dirs.h"

namespace vantrel {

std::vector<std::filesystem::path> system_program_dirs() { return {"/usr/local/bin", "/usr/bin"}; }

}  // namespace vantrel
