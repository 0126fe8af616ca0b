// Drawing the preview: libmpv renders into a framebuffer object of exactly the
// preview's pixel size, which is then blitted into the window inside the
// toolkit's paint pass.
#pragma once

#include <atomic>
#include <expected>
#include <functional>
#include <string>

#include "app_state/preview_control.h"
#include "mpv/gl_functions.h"
#include "mpv/mpv_api.h"

namespace vantrel {

// Asks the window to repaint; must be safe to call from any thread
// (e.g. a function calling glfwPostEmptyEvent).
using RepaintRequest = std::function<void()>;

// Shared with libmpv's frame-ready callback, which runs on a libmpv thread and
// touches nothing else: it raises frame_pending and asks for a repaint.
struct FrameSignal {
    RepaintRequest request_repaint;
    std::atomic<bool> frame_pending = false;
};

// The callback installed with mpv_render_context_set_update_callback;
// `signal` is a FrameSignal.
void on_frame_ready(void* signal);

// The framebuffer object libmpv renders into; 0 names when none exists.
struct PreviewFramebuffer {
    GLuint fbo = 0;
    GLuint texture = 0;
    GLint width = 0;
    GLint height = 0;
};

// The lookup libmpv's render context resolves OpenGL functions with; `lookup`
// points to the window's GlProcLookup.
void* gl_proc_address(void* lookup, const char* name);

// The OpenGL render context for `handle` with the frame-ready callback
// installed. `lookup` must outlive the context. Fails with
// "mpv_render_context_create failed: {}".
std::expected<mpv_render_context*, std::string> create_render_context(const MpvApi& api, mpv_handle* handle,
                                                                      GlProcLookup* lookup, FrameSignal& signal);

// Creates the framebuffer object and its texture at the given size; false
// when OpenGL gives no name for either (nothing is left allocated then).
bool create_preview_framebuffer(const GlFunctions& gl, PreviewFramebuffer& framebuffer, GLint width, GLint height);

// Deletes the framebuffer object and texture if there are any.
void delete_preview_framebuffer(const GlFunctions& gl, PreviewFramebuffer& framebuffer);

// Whether to render a new frame into the framebuffer: always for a new one;
// otherwise when a redraw is forced or, after the library signalled, when it
// reports a frame due. Asks the library (mpv_render_context_update) when it
// signalled or a redraw is forced.
bool should_render_frame(const MpvApi& api, mpv_render_context* context, FrameSignal& signal, bool new_framebuffer,
                         bool needs_redraw);

// Renders the current frame into the framebuffer, flipped for OpenGL, without
// waiting for its display time.
void render_into_framebuffer(const MpvApi& api, mpv_render_context* context, const PreviewFramebuffer& framebuffer);

}  // namespace vantrel
