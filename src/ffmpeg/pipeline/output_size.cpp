/*
 * Reads a file's size without throwing, so a missing file looks the same as an empty one.
 */
#include "ffmpeg/pipeline/output_size.h"

#include <system_error>

namespace vantrel {

std::uint64_t output_size_bytes(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

}  // namespace vantrel
