/*
 * Fills a GlFunctions table by asking the given loader for one name after another. The lookups
 * share a `missing` pointer that records the first name the loader does not know; it turns the
 * remaining lookups into no-ops and decides at the end between the table and an error. A caller
 * therefore gets a table with no null entry, or none at all.
 */
#include "mpv/gl_functions.h"

#include <fmt/format.h>

namespace vantrel {

std::expected<GlFunctions, std::string> resolve_gl_functions(GlProcLookup lookup) {
    GlFunctions gl;
    const char* missing = nullptr;
    auto find = [&](const char* name, auto& slot) {
        if (missing != nullptr) return;
        GlFunction function = lookup(name);
        if (function == nullptr) missing = name;
        // The slot's own type drives the cast, so a name paired with the wrong slot still compiles
        // unless the types clash later at a call. decltype(slot) is a reference, which has to be
        // stripped to get the pointer type.
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(function);
    };
    find("glGetIntegerv", gl.GetIntegerv);
    find("glGetFloatv", gl.GetFloatv);
    find("glGetBooleanv", gl.GetBooleanv);
    find("glIsEnabled", gl.IsEnabled);
    find("glEnable", gl.Enable);
    find("glDisable", gl.Disable);
    find("glViewport", gl.Viewport);
    find("glScissor", gl.Scissor);
    find("glColorMask", gl.ColorMask);
    find("glClearColor", gl.ClearColor);
    find("glBlendEquationSeparate", gl.BlendEquationSeparate);
    find("glBlendFuncSeparate", gl.BlendFuncSeparate);
    find("glPixelStorei", gl.PixelStorei);
    find("glUseProgram", gl.UseProgram);
    find("glBindVertexArray", gl.BindVertexArray);
    find("glBindBuffer", gl.BindBuffer);
    find("glActiveTexture", gl.ActiveTexture);
    find("glBindTexture", gl.BindTexture);
    find("glGenTextures", gl.GenTextures);
    find("glDeleteTextures", gl.DeleteTextures);
    find("glTexParameteri", gl.TexParameteri);
    find("glTexImage2D", gl.TexImage2D);
    find("glGenFramebuffers", gl.GenFramebuffers);
    find("glDeleteFramebuffers", gl.DeleteFramebuffers);
    find("glBindFramebuffer", gl.BindFramebuffer);
    find("glFramebufferTexture2D", gl.FramebufferTexture2D);
    find("glBlitFramebuffer", gl.BlitFramebuffer);
    if (missing != nullptr) return std::unexpected(fmt::format("OpenGL function {} unavailable", missing));
    return gl;
}

}  // namespace vantrel
