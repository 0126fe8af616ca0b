/*
 * Forms the path of a helper program in the build folder.
 */
#include "support/helper_program.h"

namespace vantrel::test {

std::filesystem::path helper_program(std::string_view name) {
    return std::filesystem::path(VANTREL_BINARY_DIR) / "test_helpers" / name;
}

}  // namespace vantrel::test
