// Sending window-manager messages with Xlib.
#include "WindowManagerMessages.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace bg::e2e {

namespace {

// The header holds the connection as void* so that it needs no Xlib include; this cast is the one
// place that turns it back.
Display* Get(void* display) {
    return static_cast<Display*>(display);
}

}  // namespace

WindowManagerMessages::WindowManagerMessages(const std::string& display)
    : display_(XOpenDisplay(display.c_str())) {
    if (display_ == nullptr) {
        throw std::runtime_error("cannot open display " + display);
    }
}

WindowManagerMessages::~WindowManagerMessages() {
    XCloseDisplay(Get(display_));
}

// Writes the property straight onto the window, as no window manager is there to do it.
void WindowManagerMessages::SetMinimised(unsigned long window, bool minimised) {
    Display* display = Get(display_);
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    // WM_STATE holds the state (1 normal, 3 iconic) and an icon window (none).
    const long value[2] = {minimised ? IconicState : NormalState, None};
    // Format 32 makes Xlib read the data as C longs even where a long has 64 bits, so the array
    // must stay long, and the 2 counts items, not bytes.
    XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value), 2);
    // Xlib buffers requests and nothing here waits for a reply, so without the flush the change
    // could stay unsent.
    XFlush(display);
}

void WindowManagerMessages::RequestClose(unsigned long window) {
    Display* display = Get(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events it selected.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace bg::e2e
