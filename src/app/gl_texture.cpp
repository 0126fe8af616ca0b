/*
 * Turns pixels in memory into linearly filtered OpenGL textures, each owned by one object that
 * deletes it. Both uploads go through one helper that makes the name, sets the shared parameters
 * and restores the binding; they differ only in the callback that supplies the texels. Uploading
 * and deleting need the texture's context current on the calling thread.
 */
#include "app/gl_texture.h"

#include <GL/gl.h>
#include <GL/glext.h>  // GL_CLAMP_TO_EDGE: Windows's gl.h stops at OpenGL 1.1

#include <utility>

// OpenGL 3.3 names that an OpenGL 1.1 header (the Windows one) lacks.
#ifndef GL_R8
#define GL_R8 0x8229
#endif
#ifndef GL_TEXTURE_SWIZZLE_RGBA
#define GL_TEXTURE_SWIZZLE_RGBA 0x8E46
#endif

namespace vantrel {

namespace {

// Makes a texture and runs `fill` with it bound, the previous binding kept.
template <typename Fill>
GLuint make_texture(const Fill& fill) {
    // Stays 0 when no name is given, which both uploads turn into nullopt.
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return 0;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows as given, whatever the preview's renderer left set.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Zero takes the row length from the width of the upload.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    fill();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return name;
}

}  // namespace

std::optional<GlTexture> GlTexture::upload(const RgbaImage& image) {
    const GLuint name = make_texture([&] {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
    });
    if (name == 0) return std::nullopt;
    return GlTexture(name, image.width, image.height);
}

std::optional<GlTexture> GlTexture::upload_coverage(const unsigned char* coverage, int width, int height) {
    const GLuint name = make_texture([&] {
        // Red, green and blue read as 1 and alpha as the stored byte, so a coverage of 128 gives
        // white at about half opacity.
        static const GLint white_with_coverage[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white_with_coverage);
        // Rows are unpadded: a width of 5 gives 5-byte rows, which an unpack alignment of 4 would
        // read as 8.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    });
    if (name == 0) return std::nullopt;
    return GlTexture(name, width, height);
}

// The 0 left behind keeps the moved-from object from deleting the texture.
GlTexture::GlTexture(GlTexture&& other) noexcept
    : name_(std::exchange(other.name_, 0)), width_(other.width_), height_(other.height_) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
    // A self-move would otherwise delete the texture and keep its dead name.
    if (this != &other) {
        if (name_) glDeleteTextures(1, &name_);
        name_ = std::exchange(other.name_, 0);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

GlTexture::~GlTexture() {
    if (name_) glDeleteTextures(1, &name_);
}

}  // namespace vantrel
