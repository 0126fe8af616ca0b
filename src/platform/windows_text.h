// Text conversions for the Windows side of the platform layer: the program
// keeps UTF-8, the Windows API wants UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace vantrel {

std::wstring utf8_to_wide(std::string_view text);
std::string wide_to_utf8(std::wstring_view text);

// The system's message for an error code from GetLastError, in UTF-8.
std::string windows_error_text(unsigned long code);

}  // namespace vantrel
