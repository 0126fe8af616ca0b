#include "ffmpeg/tools/file_argument.h"

#include <system_error>

#include "utf8_text.h"

namespace vantrel {

// Not lexically normalised: removing "dir/.." would change the meaning when dir is a symbolic link.
std::string file_argument(const std::filesystem::path& path) {
    if (path.is_absolute()) return path_text(path);
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    if (error || !absolute.is_absolute()) return path_text(std::filesystem::path(".") / path);
    return path_text(absolute);
}

}  // namespace vantrel
