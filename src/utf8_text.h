// Turning bytes that should be UTF-8 (file names, tool output) into text that
// is valid UTF-8 for display and JSON reading.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

// Copies `bytes`, replacing each maximal ill-formed subsequence with U+FFFD.
// Valid input comes back unchanged.
std::string to_valid_utf8(std::string_view bytes);

// A path as display text; the path itself stays byte-exact elsewhere.
std::string path_to_utf8(const std::filesystem::path& path);

// Appends the UTF-8 bytes of `code_point`, which must be a Unicode scalar value.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace vantrel
