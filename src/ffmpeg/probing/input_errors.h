// Inputs the tools cannot read, and how the program says so.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "ffmpeg/probing/media_info.h"

namespace vantrel {

// Why a path cannot be an input, in three kinds the callers word apart.
struct InputRefusal {
    enum class Kind {
        Missing,     // nothing there, or a link to nothing
        NotRegular,  // a folder, named pipe, device or socket: a tool could wait forever on it
        Unopenable,  // the system refuses it: a looping link, no permission, a file used as a folder
    };
    Kind kind;
    std::string reason;  // the system's words, for Unopenable
};

// None for a regular file (also through a link) that opens for reading.
std::optional<InputRefusal> input_refusal_of(const std::filesystem::path& path);

// Why `path` cannot be given to a tool at all: "{name} does not exist.",
// "{name} is not a regular file." or "{name} cannot be opened: {reason}."
// with the system's reason; none for an input a tool can read.
std::optional<std::string> input_file_error(const std::filesystem::path& path);

// "{name} could not be read as a video, image or audio file.", for an input
// whose probe found no such stream.
std::string unreadable_media_message(const MediaInfo& media);

}  // namespace vantrel
