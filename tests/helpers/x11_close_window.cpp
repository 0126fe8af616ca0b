// Asks an X11 window to close the way a window manager's close button does:
// a WM_DELETE_WINDOW message. Usage: x11_close_window WINDOW_ID
#include <cstdio>
#include <cstdlib>

#include "x11_runtime.h"

// Every Xlib function is looked up before the display is opened, so a failed lookup returns with
// no connection to close.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: x11_close_window WINDOW_ID\n");
        return 2;
    }
    // Base 0 accepts hexadecimal and decimal alike: "0x1400003" and "20971523" name the same
    // window.
    const Window window = std::strtoul(argv[1], nullptr, 0);
    void* x11 = open_x11();
    if (!x11) return 1;
    const auto intern_atom = x11_function<Atom (*)(Display*, const char*, Bool)>(x11, "XInternAtom");
    const auto send_event = x11_function<Status (*)(Display*, Window, Bool, long, XEvent*)>(x11, "XSendEvent");
    const auto sync = x11_function<int (*)(Display*, Bool)>(x11, "XSync");
    const auto close_display = x11_function<int (*)(Display*)>(x11, "XCloseDisplay");
    if (!intern_atom || !send_event || !sync || !close_display) return 1;

    Display* display = open_display(x11);
    if (!display) return 1;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = intern_atom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(intern_atom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. A nonzero result means only that the event was encoded, not that the window closed.
    const Status sent = send_event(display, window, False, NoEventMask, &event);
    // Waits until the server has handled the request, so a bad window ID raises its error here,
    // and Xlib's default handler then ends the process.
    sync(display, False);
    close_display(display);
    return sent ? 0 : 1;
}
