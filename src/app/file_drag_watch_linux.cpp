#include "app/file_drag_watch.h"

#include <atomic>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xlibint.h>

namespace vantrel {

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// Xlib's converters take no context, so the one watched window lives here.
struct WatchedWindow {
    Display* display = nullptr;
    Window window = 0;
    Atom enter = 0;
    Atom position = 0;
    Atom leave = 0;
    Atom drop = 0;
    WireToEvent previous = nullptr;
    std::atomic<bool> files_over{false};
};

WatchedWindow watched;

// Runs inside Xlib, with the display locked, for every client message read
// from the server: converts it as before, then notes what the drag does. It
// calls nothing that would take the display's lock again.
Bool on_client_message(Display* display, XEvent* event, xEvent* wire) {
    const Bool converted = watched.previous(display, event, wire);
    if (event->xclient.window != watched.window) return converted;
    const Atom type = event->xclient.message_type;
    if (type == watched.enter || type == watched.position)
        watched.files_over.store(true, std::memory_order_relaxed);
    else if (type == watched.leave || type == watched.drop)
        watched.files_over.store(false, std::memory_order_relaxed);
    return converted;
}

}  // namespace

FileDragWatch::FileDragWatch(GLFWwindow* window) {
    Display* display = glfwGetX11Display();
    if (!display || watched.display) return;
    watched.display = display;
    watched.window = glfwGetX11Window(window);
    watched.enter = XInternAtom(display, "XdndEnter", False);
    watched.position = XInternAtom(display, "XdndPosition", False);
    watched.leave = XInternAtom(display, "XdndLeave", False);
    watched.drop = XInternAtom(display, "XdndDrop", False);
    watched.files_over = false;
    watched.previous = XESetWireToEvent(display, ClientMessage, on_client_message);
    watching_ = true;
}

FileDragWatch::~FileDragWatch() {
    if (!watching_) return;
    XESetWireToEvent(watched.display, ClientMessage, watched.previous);
    watched.display = nullptr;
    watched.window = 0;
    watched.files_over = false;
}

bool FileDragWatch::files_over() const { return watching_ && watched.files_over.load(std::memory_order_relaxed); }

}  // namespace vantrel
