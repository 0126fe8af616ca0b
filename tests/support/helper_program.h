// The small programs built from tests/helpers/*.cpp (tests/windows/helpers
// in the Windows build), for tests that need a child process under their
// control.
#pragma once

#include <filesystem>
#include <string_view>

namespace vantrel::test {

// <build>/test_helpers/<name> (with ".exe" in the Windows build)
std::filesystem::path helper_program(std::string_view name);

}  // namespace vantrel::test
