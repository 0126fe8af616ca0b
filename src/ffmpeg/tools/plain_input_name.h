// FFmpeg's image-sequence reader takes "%" (as in "%d"), "*", "?", "[" and
// "{" in a path as a pattern, and then reads another file of the folder
// instead of the one named, or a whole sequence of them. A path holding any
// of them reaches the tools through a link with a plain name instead.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace vantrel {

// Whether FFmpeg could read `path` (made absolute) as such a pattern.
bool path_reads_as_pattern(const std::filesystem::path& path);

// The path the tools read `input` through: `input` itself, or, when it reads
// as a pattern, a link to it in `folder` named "input" with the input's
// extension (none when the extension holds such a character too). Fails with
// the system's words when the link cannot be made.
std::expected<std::filesystem::path, std::string> plain_input_name(const std::filesystem::path& input,
                                                                   const std::filesystem::path& folder);

}  // namespace vantrel
