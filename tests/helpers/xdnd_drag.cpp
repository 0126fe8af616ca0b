// Drags files onto an X11 window the way a file manager does, speaking the
// XDND protocol (version 5) from a window of its own: XdndEnter offering
// text/uri-list, XdndPosition at a point of the target, then either XdndLeave
// or XdndDrop, answering the target's request for the file list and waiting
// for its XdndFinished.
//
// Usage: xdnd_drag WINDOW_ID X Y [--hold-until MARKER] (--leave | FILE...)
//   X, Y        where over the window the drag is, in its own pixels
//   --hold-until  keeps the drag over the window until MARKER exists
//   --leave     the drag leaves the window without dropping
// Exits 0 once the target answered as the protocol asks: it accepted the
// drag, and after a drop it reported the drop taken.
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "x11_runtime.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long XDND_VERSION = 5;

struct Xlib {
    decltype(&XInternAtom) intern_atom;
    decltype(&XDefaultRootWindow) default_root_window;
    decltype(&XCreateSimpleWindow) create_simple_window;
    decltype(&XSetSelectionOwner) set_selection_owner;
    decltype(&XGetWindowProperty) get_window_property;
    decltype(&XChangeProperty) change_property;
    decltype(&XTranslateCoordinates) translate_coordinates;
    decltype(&XSendEvent) send_event;
    decltype(&XPending) pending;
    decltype(&XNextEvent) next_event;
    decltype(&XFlush) flush;
    decltype(&XFree) free;
    decltype(&XConnectionNumber) connection_number;
    decltype(&XCloseDisplay) close_display;

    bool load(void* library) {
        intern_atom = x11_function<decltype(intern_atom)>(library, "XInternAtom");
        default_root_window = x11_function<decltype(default_root_window)>(library, "XDefaultRootWindow");
        create_simple_window = x11_function<decltype(create_simple_window)>(library, "XCreateSimpleWindow");
        set_selection_owner = x11_function<decltype(set_selection_owner)>(library, "XSetSelectionOwner");
        get_window_property = x11_function<decltype(get_window_property)>(library, "XGetWindowProperty");
        change_property = x11_function<decltype(change_property)>(library, "XChangeProperty");
        translate_coordinates = x11_function<decltype(translate_coordinates)>(library, "XTranslateCoordinates");
        send_event = x11_function<decltype(send_event)>(library, "XSendEvent");
        pending = x11_function<decltype(pending)>(library, "XPending");
        next_event = x11_function<decltype(next_event)>(library, "XNextEvent");
        flush = x11_function<decltype(flush)>(library, "XFlush");
        free = x11_function<decltype(free)>(library, "XFree");
        connection_number = x11_function<decltype(connection_number)>(library, "XConnectionNumber");
        close_display = x11_function<decltype(close_display)>(library, "XCloseDisplay");
        return intern_atom && default_root_window && create_simple_window && set_selection_owner &&
               get_window_property && change_property && translate_coordinates && send_event && pending &&
               next_event && flush && free && connection_number && close_display;
    }
};

struct Atoms {
    Atom aware, enter, position, status, leave, drop, finished, selection, action_copy, uri_list;
};

struct Drag {
    Xlib& x;
    Display* display;
    Window target;
    Window source;
    Atoms atoms;
    long version = XDND_VERSION;
    bool accepted = false;
    int positions_sent = 0;
    int statuses_seen = 0;
    bool finished = false;
    bool drop_taken = false;
    std::string uri_list;
};

// "file://" URIs, one per line with CRLF, as file managers put them.
std::string uri_list_of(const std::vector<std::string>& files) {
    std::string list;
    for (const auto& file : files) {
        const std::string path = std::filesystem::absolute(file).string();
        list += "file://";
        for (const unsigned char c : path) {
            if (std::isalnum(c) || std::strchr("/-._~", c))
                list += static_cast<char>(c);
            else
                list += "%" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
        }
        list += "\r\n";
    }
    return list;
}

void send_message(Drag& drag, Atom type, long l1, long l2, long l3, long l4) {
    if (type == drag.atoms.position) ++drag.positions_sent;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = drag.display;
    event.xclient.window = drag.target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(drag.source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    drag.x.send_event(drag.display, drag.target, False, NoEventMask, &event);
    drag.x.flush(drag.display);
}

// The target asks for the file list after the drop: it gets it in the
// property it named, then hears that it is there.
void answer_selection_request(Drag& drag, const XSelectionRequestEvent& request) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = request.display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.selection == drag.atoms.selection && request.target == drag.atoms.uri_list && request.property != None) {
        drag.x.change_property(drag.display, request.requestor, request.property, drag.atoms.uri_list, 8,
                               PropModeReplace, reinterpret_cast<const unsigned char*>(drag.uri_list.data()),
                               static_cast<int>(drag.uri_list.size()));
        reply.xselection.property = request.property;
    }
    drag.x.send_event(drag.display, request.requestor, False, NoEventMask, &reply);
    drag.x.flush(drag.display);
}

void handle_events(Drag& drag) {
    while (drag.x.pending(drag.display) > 0) {
        XEvent event{};
        drag.x.next_event(drag.display, &event);
        if (event.type == SelectionRequest) {
            answer_selection_request(drag, event.xselectionrequest);
        } else if (event.type == ClientMessage && event.xclient.message_type == drag.atoms.status) {
            ++drag.statuses_seen;
            drag.accepted = (event.xclient.data.l[1] & 1) != 0;
        } else if (event.type == ClientMessage && event.xclient.message_type == drag.atoms.finished) {
            drag.finished = true;
            // Bit 0 says the drop was taken; GLFW 3.3 puts the length of the
            // list it read there instead, so anything but 0 counts.
            drag.drop_taken = drag.version < 5 || event.xclient.data.l[1] != 0;
        }
    }
}

// Handles events until `done` holds; false when it does not within `limit`.
template <typename Done>
bool wait_for(Drag& drag, std::chrono::seconds limit, Done done) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        handle_events(drag);
        if (done()) return true;
        if (Clock::now() > deadline) return false;
        pollfd descriptor{drag.x.connection_number(drag.display), POLLIN, 0};
        poll(&descriptor, 1, 20);
    }
}

long target_version(Drag& drag) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = drag.x.get_window_property(drag.display, drag.target, drag.atoms.aware, 0, 1, False,
                                                  AnyPropertyType, &type, &format, &count, &remaining, &data);
    long version = 0;
    if (status == Success && data && count == 1 && format == 32) version = *reinterpret_cast<long*>(data);
    if (data) drag.x.free(data);
    return version;
}

int fail(const char* message) {
    std::fprintf(stderr, "xdnd_drag: %s\n", message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: xdnd_drag WINDOW_ID X Y [--hold-until MARKER] (--leave | FILE...)\n");
        return 2;
    }
    const Window target = std::strtoul(argv[1], nullptr, 0);
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    int next = 4;
    std::string marker;
    if (std::strcmp(argv[next], "--hold-until") == 0 && next + 1 < argc) {
        marker = argv[next + 1];
        next += 2;
    }
    const bool leave = next < argc && std::strcmp(argv[next], "--leave") == 0;
    const std::vector<std::string> files(argv + next, argv + argc);
    if (!leave && files.empty()) return fail("no files to drop");

    void* library = open_x11();
    Xlib xlib{};
    if (!library || !xlib.load(library)) return fail("libX11 lacks a function");
    Display* display = open_display(library);
    if (!display) return 1;

    const auto atom = [&](const char* name) { return xlib.intern_atom(display, name, False); };
    const Window root = xlib.default_root_window(display);
    Drag drag{
        .x = xlib,
        .display = display,
        .target = target,
        .source = xlib.create_simple_window(display, root, 0, 0, 1, 1, 0, 0, 0),
        .atoms = {atom("XdndAware"), atom("XdndEnter"), atom("XdndPosition"), atom("XdndStatus"), atom("XdndLeave"),
                  atom("XdndDrop"), atom("XdndFinished"), atom("XdndSelection"), atom("XdndActionCopy"),
                  atom("text/uri-list")},
        .uri_list = uri_list_of(files),
    };

    const long aware = target_version(drag);
    if (aware < 1) return fail("the window does not take drops (no XdndAware)");
    drag.version = aware < XDND_VERSION ? aware : XDND_VERSION;
    xlib.set_selection_owner(display, drag.atoms.selection, drag.source, CurrentTime);

    int root_x = 0;
    int root_y = 0;
    Window child = 0;
    xlib.translate_coordinates(display, target, root, x, y, &root_x, &root_y, &child);
    const long point = (static_cast<long>(root_x) << 16) | (root_y & 0xFFFF);

    send_message(drag, drag.atoms.enter, drag.version << 24, static_cast<long>(drag.atoms.uri_list), 0, 0);
    send_message(drag, drag.atoms.position, 0, point, CurrentTime, static_cast<long>(drag.atoms.action_copy));
    // The target answers every XdndPosition with an XdndStatus to the source
    // window, which must still exist then: a file manager's does.
    const auto all_answered = [&] { return drag.statuses_seen == drag.positions_sent; };
    if (!wait_for(drag, std::chrono::seconds(10), all_answered))
        return fail("the window never answered XdndPosition");
    if (!drag.accepted) return fail("the window refused the drag");
    std::printf("over\n");
    std::fflush(stdout);

    if (!marker.empty()) {
        // A file manager keeps telling where the pointer is while it moves.
        const bool released = wait_for(drag, std::chrono::seconds(120), [&] {
            if (std::filesystem::exists(marker)) return true;
            send_message(drag, drag.atoms.position, 0, point, CurrentTime,
                         static_cast<long>(drag.atoms.action_copy));
            usleep(100000);
            return false;
        });
        if (!released) return fail("the marker never appeared");
        if (!wait_for(drag, std::chrono::seconds(10), all_answered))
            return fail("the window stopped answering XdndPosition");
    }

    if (leave) {
        send_message(drag, drag.atoms.leave, 0, 0, 0, 0);
        xlib.close_display(display);
        return 0;
    }
    send_message(drag, drag.atoms.drop, 0, CurrentTime, 0, 0);
    if (!wait_for(drag, std::chrono::seconds(20), [&] { return drag.finished; }))
        return fail("the window never reported the drop finished");
    xlib.close_display(display);
    return drag.drop_taken ? 0 : fail("the window did not take the drop");
}
