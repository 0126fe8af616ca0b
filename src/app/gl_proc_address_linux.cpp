/*
 * Hands the lookup to GLFW, which needs a current context.
 */
#include "app/gl_proc_address.h"

#include <GLFW/glfw3.h>

namespace vantrel {

GlFunction gl_proc_address(const char* name) { return glfwGetProcAddress(name); }

}  // namespace vantrel
