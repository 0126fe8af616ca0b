/*
 * Reads a file's size and last write time as one value and compares a later reading with it. Both
 * queries use error codes, so a failure yields an unknown stamp, not an exception.
 */
#include "ffmpeg/probing/file_stamp.h"

#include <system_error>

namespace vantrel {

FileStamp read_file_stamp(const std::filesystem::path& path) {
    std::error_code size_error;
    std::error_code time_error;
    const auto size = std::filesystem::file_size(path, size_error);
    const auto modified = std::filesystem::last_write_time(path, time_error);
    if (size_error || time_error) return {};
    return {size, modified, true};
}

bool file_changed_since(const std::filesystem::path& path, const FileStamp& stamp) {
    return stamp.known && read_file_stamp(path) != stamp;
}

}  // namespace vantrel
