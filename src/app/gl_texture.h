// A texture of the window's OpenGL context holding an image the views draw,
// such as the header logo or the font atlas. Deleted with its owner, which must go while the
// context still exists.
#pragma once

#include <optional>

#include "app/app_images.h"

namespace vantrel {

class GlTexture {
public:
    // Uploads `image` with linear filtering, clamped edges and no mipmaps;
    // none when the context gives no texture name.
    static std::optional<GlTexture> upload(const RgbaImage& image);
    // Uploads `width` × `height` coverage values, one byte per texel, as
    // white whose alpha is the coverage: what an RGBA atlas of white glyphs
    // would give, in a quarter of the memory. Filtered like upload().
    static std::optional<GlTexture> upload_coverage(const unsigned char* coverage, int width, int height);

    GlTexture(GlTexture&& other) noexcept;
    GlTexture& operator=(GlTexture&& other) noexcept;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    ~GlTexture();

    unsigned int name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GlTexture(unsigned int name, int width, int height) : name_(name), width_(width), height_(height) {}

    unsigned int name_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace vantrel
