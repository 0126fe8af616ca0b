// A file path as an FFmpeg command-line argument.
#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

// FFmpeg reads a name such as "concat:a|b", "pipe:1" or "http:x" as a protocol
// URL, and a name starting with "-" can pass for an option. A relative path is
// therefore made absolute (it then starts with "/", which no protocol name
// can), or given a "./" prefix when the working folder cannot be read. An
// absolute path is returned unchanged, byte for byte.
std::string file_argument(const std::filesystem::path& path);

}  // namespace vantrel
