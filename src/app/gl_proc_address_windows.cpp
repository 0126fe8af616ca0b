/*
 * Asks the driver first, then falls back to the exports of the opengl32.dll already loaded.
 */
#include "app/gl_proc_address.h"

#include <windows.h>

#include <cstdint>

namespace vantrel {

GlFunction gl_proc_address(const char* name) {
    PROC address = wglGetProcAddress(name);
    const auto value = reinterpret_cast<std::intptr_t>(address);
    if (value == 0 || value == 1 || value == 2 || value == 3 || value == -1) {
        // Takes no reference on the module, so there is nothing to free.
        HMODULE opengl = GetModuleHandleA("opengl32.dll");
        if (opengl == nullptr) return nullptr;
        address = GetProcAddress(opengl, name);
    }
    return reinterpret_cast<GlFunction>(reinterpret_cast<void*>(address));
}

}  // namespace vantrel
