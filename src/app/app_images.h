// The program's two embedded images decoded for use: the window icon (PNG
// first, JPEG if that fails) and the header logo (JPEG first, then PNG).
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "app/embedded_images.h"

namespace vantrel {

// 8-bit RGBA pixels, rows top to bottom.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// The first candidate that decodes, converted to RGBA; none when none does.
// The format is recognised from the bytes.
std::optional<RgbaImage> decode_first_image(std::span<const std::span<const unsigned char>> candidates);

std::optional<RgbaImage> window_icon_image(std::span<const unsigned char> png = embedded_icon_png(),
                                           std::span<const unsigned char> jpeg = embedded_logo_jpg());

std::optional<RgbaImage> logo_image(std::span<const unsigned char> jpeg = embedded_logo_jpg(),
                                    std::span<const unsigned char> png = embedded_icon_png());

}  // namespace vantrel
