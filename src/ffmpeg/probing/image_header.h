// Picture size of a still image, read from its header only. The decoder is the
// one its extension names: a .png is read as PNG and nothing else.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vantrel {

struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool operator==(const ImageSize&) const = default;
};

// Empty when the extension names no image format, the file cannot be read, or
// its header is not one of that format.
std::optional<ImageSize> read_image_size(const std::filesystem::path& path);

}  // namespace vantrel
