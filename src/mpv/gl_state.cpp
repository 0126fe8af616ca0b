/*
 * Records OpenGL state, sets defaults for foreign drawing code, and puts the recorded state back.
 * The order is save, then use_default_render_state, then drawing, then restore, all with the same
 * context current, since the snapshot holds plain values and object names rather than the objects.
 * The snapshot covers more than the defaults change: framebuffers, viewport, scissor box, clear
 * colour and blend functions are recorded for the drawing in between to alter. State added to
 * use_default_render_state must be added to save and restore too, or the change leaks out.
 */
#include "mpv/gl_state.h"

namespace vantrel {
namespace {

GLint integer(const GlFunctions& gl, GLenum name) {
    GLint value = 0;
    gl.GetIntegerv(name, &value);
    return value;
}

void set_enabled(const GlFunctions& gl, GLenum capability, bool enabled) {
    if (enabled)
        gl.Enable(capability);
    else
        gl.Disable(capability);
}

}  // namespace

GlStateSnapshot GlStateSnapshot::save(const GlFunctions& gl) {
    GlStateSnapshot s;
    // Draw and read bindings are separate in OpenGL and may differ, so they are saved and restored
    // one by one.
    s.draw_framebuffer_ = integer(gl, GL_DRAW_FRAMEBUFFER_BINDING);
    s.read_framebuffer_ = integer(gl, GL_READ_FRAMEBUFFER_BINDING);
    s.program_ = integer(gl, GL_CURRENT_PROGRAM);
    s.vertex_array_ = integer(gl, GL_VERTEX_ARRAY_BINDING);
    s.array_buffer_ = integer(gl, GL_ARRAY_BUFFER_BINDING);
    s.active_texture_ = integer(gl, GL_ACTIVE_TEXTURE);
    // The 2D texture query answers for the active unit, so unit 0 is selected for it. The active
    // unit was read just before; the other way round it would be recorded as unit 0.
    gl.ActiveTexture(GL_TEXTURE0);
    s.texture_2d_ = integer(gl, GL_TEXTURE_BINDING_2D);
    // Saving leaves the state as it was found, even when no restore follows.
    gl.ActiveTexture(static_cast<GLenum>(s.active_texture_));
    s.unpack_alignment_ = integer(gl, GL_UNPACK_ALIGNMENT);
    s.pack_alignment_ = integer(gl, GL_PACK_ALIGNMENT);
    s.unpack_row_length_ = integer(gl, GL_UNPACK_ROW_LENGTH);
    gl.GetIntegerv(GL_VIEWPORT, s.viewport_.data());
    gl.GetIntegerv(GL_SCISSOR_BOX, s.scissor_box_.data());
    gl.GetFloatv(GL_COLOR_CLEAR_VALUE, s.clear_color_.data());
    gl.GetBooleanv(GL_COLOR_WRITEMASK, s.color_mask_.data());
    s.blend_src_rgb_ = integer(gl, GL_BLEND_SRC_RGB);
    s.blend_dst_rgb_ = integer(gl, GL_BLEND_DST_RGB);
    s.blend_src_alpha_ = integer(gl, GL_BLEND_SRC_ALPHA);
    s.blend_dst_alpha_ = integer(gl, GL_BLEND_DST_ALPHA);
    s.blend_equation_rgb_ = integer(gl, GL_BLEND_EQUATION_RGB);
    s.blend_equation_alpha_ = integer(gl, GL_BLEND_EQUATION_ALPHA);
    s.scissor_test_ = gl.IsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    s.blend_ = gl.IsEnabled(GL_BLEND) == GL_TRUE;
    s.cull_face_ = gl.IsEnabled(GL_CULL_FACE) == GL_TRUE;
    s.depth_test_ = gl.IsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    s.stencil_test_ = gl.IsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    s.framebuffer_srgb_ = gl.IsEnabled(GL_FRAMEBUFFER_SRGB) == GL_TRUE;
    return s;
}

void GlStateSnapshot::restore(const GlFunctions& gl) const {
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_framebuffer_));
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_framebuffer_));
    gl.UseProgram(static_cast<GLuint>(program_));
    gl.BindVertexArray(static_cast<GLuint>(vertex_array_));
    gl.BindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(array_buffer_));
    // The texture goes back on unit 0, where it was read, before the saved unit is made active.
    // With unit 3 active at save time, swapping these steps would bind unit 0's texture to unit 3.
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_2d_));
    gl.ActiveTexture(static_cast<GLenum>(active_texture_));
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, unpack_alignment_);
    gl.PixelStorei(GL_PACK_ALIGNMENT, pack_alignment_);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, unpack_row_length_);
    gl.Viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    gl.Scissor(scissor_box_[0], scissor_box_[1], scissor_box_[2], scissor_box_[3]);
    gl.ClearColor(clear_color_[0], clear_color_[1], clear_color_[2], clear_color_[3]);
    gl.ColorMask(color_mask_[0], color_mask_[1], color_mask_[2], color_mask_[3]);
    // Colour and alpha have equations and factors of their own, so the separate calls are needed
    // to bring back a state where they differ.
    gl.BlendEquationSeparate(static_cast<GLenum>(blend_equation_rgb_), static_cast<GLenum>(blend_equation_alpha_));
    gl.BlendFuncSeparate(static_cast<GLenum>(blend_src_rgb_), static_cast<GLenum>(blend_dst_rgb_),
                         static_cast<GLenum>(blend_src_alpha_), static_cast<GLenum>(blend_dst_alpha_));
    set_enabled(gl, GL_SCISSOR_TEST, scissor_test_);
    set_enabled(gl, GL_BLEND, blend_);
    set_enabled(gl, GL_CULL_FACE, cull_face_);
    set_enabled(gl, GL_DEPTH_TEST, depth_test_);
    set_enabled(gl, GL_STENCIL_TEST, stencil_test_);
    set_enabled(gl, GL_FRAMEBUFFER_SRGB, framebuffer_srgb_);
}

void use_default_render_state(const GlFunctions& gl) {
    // A scissor left on would clip clears and framebuffer blits as well as drawing.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_STENCIL_TEST);
    gl.Disable(GL_FRAMEBUFFER_SRGB);
    // The mask applies to clears too; a channel left masked would keep its old contents.
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.UseProgram(0);
    gl.BindVertexArray(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    // Selected before unbinding, so that the texture removed is the one save recorded on unit 0.
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    // 0 means that rows are as long as the uploaded image is wide; a leftover length would make
    // uploads read from wrong offsets.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

}  // namespace vantrel
