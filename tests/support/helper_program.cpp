/*
 * Builds the path of a test helper from the build folder and the platform's executable suffix,
 * without checking that the file exists.
 */
#include "support/helper_program.h"

#include <string>

namespace vantrel::test {

std::filesystem::path helper_program(std::string_view name) {
    return std::filesystem::path(VANTREL_BINARY_DIR) / "test_helpers" / (std::string(name) + VANTREL_EXECUTABLE_SUFFIX);
}

}  // namespace vantrel::test
