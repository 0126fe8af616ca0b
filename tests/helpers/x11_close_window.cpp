// Asks an X11 window to close the way a window manager's close button does:
// a WM_DELETE_WINDOW message. Usage: x11_close_window WINDOW_ID
// libX11 is opened at run time, so the helper builds without link flags.
#include <X11/Xlib.h>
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
        std::fprintf(stderr, "usage: x11_close_window WINDOW_ID\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    if (!x11) {
        std::fprintf(stderr, "libX11: %s\n", dlerror());
        return 1;
    }
    const auto open_display = symbol<Display* (*)(const char*)>(x11, "XOpenDisplay");
    const auto intern_atom = symbol<Atom (*)(Display*, const char*, Bool)>(x11, "XInternAtom");
    const auto send_event = symbol<Status (*)(Display*, Window, Bool, long, XEvent*)>(x11, "XSendEvent");
    const auto sync = symbol<int (*)(Display*, Bool)>(x11, "XSync");
    const auto close_display = symbol<int (*)(Display*)>(x11, "XCloseDisplay");
    if (!open_display || !intern_atom || !send_event || !sync || !close_display) return 1;

    Display* display = open_display(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = intern_atom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(intern_atom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = send_event(display, window, False, NoEventMask, &event);
    sync(display, False);
    close_display(display);
    return sent ? 0 : 1;
}
