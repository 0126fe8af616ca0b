// The OpenGL function lookup that the toolkit's renderer and the preview
// player get for the window's context.
#pragma once

#include "mpv/gl_functions.h"

namespace vantrel {

// The address of the OpenGL function `name` in the context current on this
// thread; null when there is none. Linux: GLFW's lookup. Windows:
// wglGetProcAddress, whose answers 0, 1, 2, 3 and -1 some drivers give for
// "not available", in which case the export of the loaded opengl32.dll
// (OpenGL 1.1 functions are only there).
GlFunction gl_proc_address(const char* name);

}  // namespace vantrel
