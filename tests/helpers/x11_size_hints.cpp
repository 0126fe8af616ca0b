// Prints the minimum size an X11 window asks the window manager for, as
// "min WIDTH HEIGHT", or "min none". Usage: x11_size_hints WINDOW_ID
// libX11 is opened at run time, so the helper builds without link flags.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

template <typename Function>
Function symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: x11_size_hints WINDOW_ID\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    if (!x11) {
        std::fprintf(stderr, "libX11: %s\n", dlerror());
        return 1;
    }
    const auto open_display = symbol<Display* (*)(const char*)>(x11, "XOpenDisplay");
    const auto normal_hints = symbol<Status (*)(Display*, Window, XSizeHints*, long*)>(x11, "XGetWMNormalHints");
    const auto close_display = symbol<int (*)(Display*)>(x11, "XCloseDisplay");
    if (!open_display || !normal_hints || !close_display) return 1;

    Display* display = open_display(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XSizeHints hints{};
    long supplied = 0;
    const Status found = normal_hints(display, window, &hints, &supplied);
    if (found && (hints.flags & PMinSize))
        std::printf("min %d %d\n", hints.min_width, hints.min_height);
    else
        std::printf("min none\n");
    close_display(display);
    return 0;
}
