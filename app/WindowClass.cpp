#include "app/WindowClass.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace {

// The MapNotify of `window` that answers a map request sent at `serial` or later.
struct MapAnswer {
    Window window;
    unsigned long serial;
};

Bool answersMap(Display*, XEvent* event, XPointer argument) {
    const MapAnswer* wanted = reinterpret_cast<const MapAnswer*>(argument);
    return event->type == MapNotify && event->xmap.window == wanted->window &&
           event->xany.serial >= wanted->serial;
}

}  // namespace

bool setWindowClass() {
    // GLUT keeps its display connection and window to itself; the GL context it made current
    // draws into the window on that connection.
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == None)
        return false;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return false;

    // The withdrawal (an unmap, and the UnmapNotify to the root window that tells a window
    // manager), the class and the new map reach the server in this order: a window manager lets
    // go of the window first, then finds the class when it handles the new map request.
    const bool mapped = attributes.map_state != IsUnmapped;
    if (mapped)
        XWithdrawWindow(display, window, XScreenNumberOfScreen(attributes.screen));
    std::string name = kWindowInstanceName;
    std::string windowClass = kWindowClassName;
    XClassHint hint{name.data(), windowClass.data()};
    XSetClassHint(display, window, &hint);
    if (mapped) {
        // The events stay queued for GLUT, which sees the window unmapped and mapped again.
        MapAnswer wanted{window, NextRequest(display)};
        XMapWindow(display, window);
        XEvent event;
        XPeekIfEvent(display, &event, answersMap, reinterpret_cast<XPointer>(&wanted));
    }
    XFlush(display);
    return true;
}
