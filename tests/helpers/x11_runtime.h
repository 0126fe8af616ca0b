// libX11 opened at run time, so that the X11 helper programs build without
// link flags (the X11 development files are only needed for the headers).
#pragma once

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>

// libX11's function `name`, or null.
template <typename Function>
Function x11_function(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

// libX11, or null after saying why on standard error.
inline void* open_x11() {
    void* library = dlopen("libX11.so.6", RTLD_NOW);
    if (!library) std::fprintf(stderr, "libX11: %s\n", dlerror());
    return library;
}

// The display DISPLAY names, or null after saying so on standard error.
inline Display* open_display(void* x11) {
    const auto open = x11_function<Display* (*)(const char*)>(x11, "XOpenDisplay");
    Display* display = open ? open(nullptr) : nullptr;
    if (!display) std::fprintf(stderr, "cannot open the display\n");
    return display;
}
