// The OpenGL functions the preview's paint uses, looked up through the
// window's function loader rather than linked, so that any context version
// the window made works the same way.
#pragma once

#include <expected>
#include <string>

#include <GL/gl.h>
#include <GL/glext.h>

namespace vantrel {

using GlFunction = void (*)();
// The window's loader, e.g. glfwGetProcAddress; null for an unknown name.
using GlProcLookup = GlFunction (*)(const char* name);

// OpenGL 1.1 functions take their types from their declarations, later ones
// from the extension header's pointer types (not every platform declares them).
struct GlFunctions {
    decltype(&::glGetIntegerv) GetIntegerv = nullptr;
    decltype(&::glGetFloatv) GetFloatv = nullptr;
    decltype(&::glGetBooleanv) GetBooleanv = nullptr;
    decltype(&::glIsEnabled) IsEnabled = nullptr;
    decltype(&::glEnable) Enable = nullptr;
    decltype(&::glDisable) Disable = nullptr;
    decltype(&::glViewport) Viewport = nullptr;
    decltype(&::glScissor) Scissor = nullptr;
    decltype(&::glColorMask) ColorMask = nullptr;
    decltype(&::glClearColor) ClearColor = nullptr;
    PFNGLBLENDEQUATIONSEPARATEPROC BlendEquationSeparate = nullptr;
    PFNGLBLENDFUNCSEPARATEPROC BlendFuncSeparate = nullptr;
    decltype(&::glPixelStorei) PixelStorei = nullptr;
    PFNGLUSEPROGRAMPROC UseProgram = nullptr;
    PFNGLBINDVERTEXARRAYPROC BindVertexArray = nullptr;
    PFNGLBINDBUFFERPROC BindBuffer = nullptr;
    PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
    decltype(&::glBindTexture) BindTexture = nullptr;
    decltype(&::glGenTextures) GenTextures = nullptr;
    decltype(&::glDeleteTextures) DeleteTextures = nullptr;
    decltype(&::glTexParameteri) TexParameteri = nullptr;
    decltype(&::glTexImage2D) TexImage2D = nullptr;
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
};

// Every function above through `lookup`; fails naming the first one missing.
std::expected<GlFunctions, std::string> resolve_gl_functions(GlProcLookup lookup);

}  // namespace vantrel
