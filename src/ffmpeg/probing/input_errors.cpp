/*
 * Words the messages for an input that cannot be used, naming the file rather than its full path
 * when the path itself is at fault.
 */
#include "ffmpeg/probing/input_errors.h"

#include <system_error>

#include <fmt/format.h>

#include "ffmpeg/probing/media_kind.h"

namespace vantrel {

std::optional<std::string> input_file_error(const std::filesystem::path& path) {
    std::error_code error;
    // Symbolic links are followed, so a link to a regular file passes and a dangling one is
    // reported as not existing.
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::is_regular_file(status)) return std::nullopt;
    if (!std::filesystem::exists(status)) return fmt::format("{} does not exist.", media_file_name(path));
    return fmt::format("{} is not a regular file.", media_file_name(path));
}

std::string unreadable_media_message(const MediaInfo& media) {
    return fmt::format("{} could not be read as a video, image or audio file.", media.file_name);
}

}  // namespace vantrel
