/*
 * Notes at construction whether the path was already taken, and on destruction removes the file
 * unless it was kept or was there before.
 */
#include "ffmpeg/pipeline/pending_output.h"

#include <system_error>

namespace vantrel {

PendingOutput::PendingOutput(std::filesystem::path path) : path_(std::move(path)) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as existing too.
    existed_before_ = std::filesystem::exists(std::filesystem::symlink_status(path_, error));
}

PendingOutput::~PendingOutput() {
    if (kept_ || existed_before_) return;
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

std::uint64_t output_size_bytes(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

}  // namespace vantrel
