/*
 * Connects libmpv's OpenGL renderer to the preview: it creates the render context, manages the
 * framebuffer object and decides when a frame is worth rendering. The library's thread raises
 * frame_pending through the callback; should_render_frame consumes it during a paint, and
 * render_into_framebuffer then draws.
 */
#include "mpv/preview_renderer.h"

#include <fmt/format.h>

namespace vantrel {

void on_frame_ready(void* signal) {
    auto& frame = *static_cast<FrameSignal*>(signal);
    // Raised before the repaint request, so the paint it wakes finds the flag set.
    frame.frame_pending.store(true);
    if (frame.request_repaint) frame.request_repaint();
}

void* gl_proc_address(void* lookup, const char* name) {
    return reinterpret_cast<void*>((*static_cast<GlProcLookup*>(lookup))(name));
}

std::expected<mpv_render_context*, std::string> create_render_context(const MpvApi& api, mpv_handle* handle,
                                                                      GlProcLookup* lookup, FrameSignal& signal) {
    mpv_opengl_init_params init{&gl_proc_address, lookup};
    // Parameter 23 picks the "gpu" renderer in libmpv releases that know it;
    // older ones (0.35) ignore it.
    constexpr auto backend_param = static_cast<mpv_render_param_type>(23);
    // The list has no length; libmpv reads up to the MPV_RENDER_PARAM_INVALID entry.
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
        {backend_param, const_cast<char*>("gpu")},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context* context = nullptr;
    const int code = api.render_context_create(&context, handle, params);
    if (code < 0 || context == nullptr)
        return std::unexpected(fmt::format("mpv_render_context_create failed: {}", mpv_error_text(api, code)));
    api.render_context_set_update_callback(context, &on_frame_ready, &signal);
    return context;
}

bool create_preview_framebuffer(const GlFunctions& gl, PreviewFramebuffer& framebuffer, GLint width, GLint height) {
    GLuint fbo = 0;
    gl.GenFramebuffers(1, &fbo);
    if (fbo == 0) return false;
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    if (texture == 0) {
        // The framebuffer name already exists here and the caller's struct is still unset, so it
        // must be deleted now or it would leak.
        gl.DeleteFramebuffers(1, &fbo);
        return false;
    }
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null data reserves storage without filling it; the contents are undefined until the first
    // render.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    // Both names are stored together, so fbo alone tells whether there is anything to delete. The
    // new framebuffer stays bound, and paint_preview restores the earlier binding.
    framebuffer = {fbo, texture, width, height};
    return true;
}

void delete_preview_framebuffer(const GlFunctions& gl, PreviewFramebuffer& framebuffer) {
    if (framebuffer.fbo == 0) return;
    gl.DeleteFramebuffers(1, &framebuffer.fbo);
    gl.DeleteTextures(1, &framebuffer.texture);
    framebuffer = {};
}

bool should_render_frame(const MpvApi& api, mpv_render_context* context, FrameSignal& signal, bool new_framebuffer,
                         bool needs_redraw) {
    // Consumed before any decision, even when a redraw is forced, so one signal doesn't cause two
    // renders. A signal arriving after the exchange stays for the next paint.
    const bool pending = signal.frame_pending.exchange(false);
    if (!new_framebuffer && !pending && !needs_redraw) return false;
    // Called even when the answer is already yes, as libmpv expects an update after its callback.
    // With a signal alone, flags without the frame bit give false.
    const std::uint64_t flags = api.render_context_update(context);
    return new_framebuffer || needs_redraw || (flags & MPV_RENDER_UPDATE_FRAME) != 0;
}

void render_into_framebuffer(const MpvApi& api, mpv_render_context* context, const PreviewFramebuffer& framebuffer) {
    // The format names the texture's own internal format, GL_RGBA8, and must change along with it.
    mpv_opengl_fbo target{static_cast<int>(framebuffer.fbo), framebuffer.width, framebuffer.height, GL_RGBA8};
    int flip_y = 1;
    // Waiting for the display time would hold up the thread that paints the window.
    int block_for_target_time = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &target},
        {MPV_RENDER_PARAM_FLIP_Y, &flip_y},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block_for_target_time},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    api.render_context_render(context, params);
}

}  // namespace vantrel
