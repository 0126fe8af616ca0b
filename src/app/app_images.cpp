/*
 * Decodes images held in memory into RGBA pixels through stb_image. Both public functions only fix
 * the order of their two candidates; decode_first_image then tries them in turn, and decode_rgba
 * reports a failure as an empty result, which moves the loop on.
 */
#include "app/app_images.h"

#include <stb_image.h>

#include <array>
#include <climits>
#include <memory>

namespace vantrel {

namespace {

std::optional<RgbaImage> decode_rgba(std::span<const unsigned char> bytes) {
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 forces four channels whatever the source has, so channels plays no part in the
    // size. The deleter frees the pixels on each return.
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4),
        &stbi_image_free);
    if (!pixels || width <= 0 || height <= 0) return std::nullopt;
    const auto* begin = pixels.get();
    // Widening before multiplying keeps the product out of int: 256 x 256 x 4 copies 262144 bytes.
    return RgbaImage{width, height, {begin, begin + static_cast<std::size_t>(width) * height * 4}};
}

}  // namespace

std::optional<RgbaImage> decode_first_image(std::span<const std::span<const unsigned char>> candidates) {
    for (const auto& bytes : candidates)
        if (auto image = decode_rgba(bytes)) return image;
    return std::nullopt;
}

std::optional<RgbaImage> window_icon_image(std::span<const unsigned char> png, std::span<const unsigned char> jpeg) {
    const std::array candidates{png, jpeg};
    return decode_first_image(candidates);
}

std::optional<RgbaImage> logo_image(std::span<const unsigned char> jpeg, std::span<const unsigned char> png) {
    const std::array candidates{jpeg, png};
    return decode_first_image(candidates);
}

}  // namespace vantrel
