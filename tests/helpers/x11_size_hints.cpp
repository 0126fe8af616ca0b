// Prints the minimum size an X11 window asks the window manager for, as
// "min WIDTH HEIGHT", or "min none". Usage: x11_size_hints WINDOW_ID
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

#include "x11_runtime.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: x11_size_hints WINDOW_ID\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    void* x11 = open_x11();
    if (!x11) return 1;
    const auto normal_hints =
        x11_function<Status (*)(Display*, Window, XSizeHints*, long*)>(x11, "XGetWMNormalHints");
    const auto close_display = x11_function<int (*)(Display*)>(x11, "XCloseDisplay");
    if (!normal_hints || !close_display) return 1;

    Display* display = open_display(x11);
    if (!display) return 1;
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
