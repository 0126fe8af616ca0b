/*
 * Sorts a path into usable, missing, not regular or unopenable, and turns that verdict into a
 * sentence for the user. The file's type is settled before any attempt to open it, since opening a
 * pipe can block.
 */
#include "ffmpeg/probing/input_errors.h"

#include <system_error>

#include <fmt/format.h>

#include "ffmpeg/probing/media_kind.h"
#include "platform/system_queries.h"

namespace vantrel {

std::optional<InputRefusal> input_refusal_of(const std::filesystem::path& path) {
    using Kind = InputRefusal::Kind;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // The status follows links, so a link is judged by its target. A failed query gives no regular
    // type and falls through to the error tests below.
    if (std::filesystem::is_regular_file(status)) {
        if (auto reason = open_for_reading_error(path)) return InputRefusal{Kind::Unopenable, std::move(*reason)};
        return std::nullopt;
    }
    // Only this one code means missing; other failures keep the system's own wording.
    if (error == std::errc::no_such_file_or_directory) return InputRefusal{Kind::Missing, {}};
    if (error) return InputRefusal{Kind::Unopenable, error.message()};
    return InputRefusal{Kind::NotRegular, {}};
}

std::optional<std::string> input_file_error(const std::filesystem::path& path) {
    const auto refusal = input_refusal_of(path);
    if (!refusal) return std::nullopt;
    const std::string name = media_file_name(path);
    switch (refusal->kind) {
        case InputRefusal::Kind::Missing: return fmt::format("{} does not exist.", name);
        case InputRefusal::Kind::NotRegular: return fmt::format("{} is not a regular file.", name);
        case InputRefusal::Kind::Unopenable: break;
    }
    return fmt::format("{} cannot be opened: {}.", name, refusal->reason);
}

std::string unreadable_media_message(const MediaInfo& media) {
    return fmt::format("{} could not be read as a video, image or audio file.", media.file_name);
}

}  // namespace vantrel
