// Text conversions for the Windows side of the platform layer: the program
// keeps UTF-8, the Windows API wants UTF-16.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

std::wstring utf8_to_wide(std::string_view text);
std::string wide_to_utf8(std::wstring_view text);

// The command line CreateProcessW takes for `program` with `args` (UTF-8),
// quoted so that the child's C runtime reads the same arguments back.
std::wstring windows_command_line(const std::filesystem::path& program, const std::vector<std::string>& args);

// The system's message for an error code from GetLastError, in UTF-8.
std::string windows_error_text(unsigned long code);

}  // namespace vantrel
