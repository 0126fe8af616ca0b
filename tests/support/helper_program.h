// The small programs built from tests/helpers/*.cpp, for tests that need a
// child process under their control.
#pragma once

#include <filesystem>
#include <string_view>

namespace vantrel::test {

// <build>/test_helpers/<name>
std::filesystem::path helper_program(std::string_view name);

}  // namespace vantrel::test
