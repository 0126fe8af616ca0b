#include "ffmpeg/tools/file_argument.h"

#include <system_error>

namespace vantrel {

// Not lexically normalised: removing "dir/.." would change the meaning when dir is a symbolic link.
std::string file_argument(const std::filesystem::path& path) {
    if (path.is_absolute()) return path.string();
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    if (error || !absolute.is_absolute()) return (std::filesystem::path(".") / path).string();
    return absolute.string();
}

}  // namespace vantrel
