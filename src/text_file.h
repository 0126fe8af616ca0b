// Reading and writing a small file whole, with the failure as a text.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

// The file's bytes; an error when it cannot be opened or read (a folder, a
// missing file, an I/O error).
std::expected<std::string, std::string> read_text_file(const std::filesystem::path& file);

// Replaces the file with `content`, in place: no temporary file, no backup.
std::expected<void, std::string> write_text_file(const std::filesystem::path& file, std::string_view content);

}  // namespace vantrel
