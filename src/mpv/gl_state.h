// The OpenGL state around the preview's drawing. The paint runs inside the
// window toolkit's own render pass, which goes on drawing afterwards with the
// state it had set; libmpv in turn expects OpenGL's defaults. So the paint
// saves what either side relies on, gives libmpv defaults, and puts
// everything back.
#pragma once

#include <array>

#include "mpv/gl_functions.h"

namespace vantrel {

class GlStateSnapshot {
public:
    static GlStateSnapshot save(const GlFunctions& gl);
    void restore(const GlFunctions& gl) const;

    GLint draw_framebuffer() const { return draw_framebuffer_; }
    GLint read_framebuffer() const { return read_framebuffer_; }

private:
    GLint draw_framebuffer_ = 0;
    GLint read_framebuffer_ = 0;
    GLint program_ = 0;
    GLint vertex_array_ = 0;
    GLint array_buffer_ = 0;
    GLint active_texture_ = 0;
    GLint texture_2d_ = 0;
    GLint unpack_alignment_ = 4;
    GLint pack_alignment_ = 4;
    GLint unpack_row_length_ = 0;
    std::array<GLint, 4> viewport_{};
    std::array<GLint, 4> scissor_box_{};
    std::array<GLfloat, 4> clear_color_{};
    std::array<GLboolean, 4> color_mask_{};
    GLint blend_src_rgb_ = 0;
    GLint blend_dst_rgb_ = 0;
    GLint blend_src_alpha_ = 0;
    GLint blend_dst_alpha_ = 0;
    GLint blend_equation_rgb_ = 0;
    GLint blend_equation_alpha_ = 0;
    bool scissor_test_ = false;
    bool blend_ = false;
    bool cull_face_ = false;
    bool depth_test_ = false;
    bool stencil_test_ = false;
    bool framebuffer_srgb_ = false;
};

// The defaults libmpv draws with: no scissor, blend, culling, depth or
// stencil test; no program, vertex array, buffer or texture bound on unit 0;
// default pixel packing.
void use_default_render_state(const GlFunctions& gl);

}  // namespace vantrel
