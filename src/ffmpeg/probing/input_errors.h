// Inputs the tools cannot read, and how the program says so.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "ffmpeg/probing/media_info.h"

namespace vantrel {

// Why `path` cannot be given to a tool at all: "{name} does not exist." or,
// for a folder, a named pipe, a device or a socket, on which a tool could
// wait forever, "{name} is not a regular file."; none for a regular file
// (also through a link).
std::optional<std::string> input_file_error(const std::filesystem::path& path);

// "{name} could not be read as a video, image or audio file.", for an input
// whose probe found no such stream.
std::string unreadable_media_message(const MediaInfo& media);

}  // namespace vantrel
