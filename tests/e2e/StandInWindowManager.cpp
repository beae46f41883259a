/*
 * Plays window manager on a connection of its own. The constructor claims the root window's
 * redirection and starts the thread only once the claim has held; from then until the join in the
 * destructor, only that thread uses the connection. It answers requests as they arrive and stores
 * each mapping under the lock, from which mappings() hands out a copy.
 */
#include "tests/e2e/StandInWindowManager.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <stdexcept>

namespace {

// An Xlib error handler is a plain function without user data, so it reports through this
// variable.
std::atomic<bool> redirectRefused{false};

int noteRefusal(Display*, XErrorEvent* error) {
    if (error->error_code == BadAccess)
        redirectRefused = true;
    return 0;
}

// Maps a window that asks to be mapped and tells the class it had; passes configure requests on.
bool answer(Display* display, XEvent& event, StandInWindowManager::Mapping& seen) {
    if (event.type == MapRequest) {
        seen.window = event.xmaprequest.window;
        XClassHint hint{};
        if (XGetClassHint(display, event.xmaprequest.window, &hint) != 0) {
            seen.hasClass = true;
            seen.instanceName = hint.res_name != nullptr ? hint.res_name : "";
            seen.className = hint.res_class != nullptr ? hint.res_class : "";
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        XMapWindow(display, event.xmaprequest.window);
        XFlush(display);
        return true;
    }
    if (event.type == ConfigureRequest) {
        const XConfigureRequestEvent& request = event.xconfigurerequest;
        XWindowChanges changes{};
        changes.x = request.x;
        changes.y = request.y;
        changes.width = request.width;
        changes.height = request.height;
        changes.border_width = request.border_width;
        changes.sibling = request.above;
        changes.stack_mode = request.detail;
        XConfigureWindow(display, request.window, unsigned(request.value_mask), &changes);
        XFlush(display);
    }
    return false;
}

}  // namespace

StandInWindowManager::StandInWindowManager() {
    display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("cannot open the X display");
    // Only one client may redirect the root window's substructure: it fails if one already does.
    XErrorHandler previous = XSetErrorHandler(noteRefusal);
    redirectRefused = false;
    XSelectInput(display, DefaultRootWindow(display),
                 SubstructureRedirectMask | SubstructureNotifyMask);
    // Xlib buffers requests and errors come back later. The sync waits until the server has
    // handled the selection, so a refusal reaches noteRefusal before the previous handler returns
    // and the flag is read.
    XSync(display, False);
    XSetErrorHandler(previous);
    if (redirectRefused) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        XCloseDisplay(display);
        throw std::runtime_error("another window manager runs on the display");
    }
    server = std::thread([this] { serve(); });
}

StandInWindowManager::~StandInWindowManager() {
    stopping = true;
    server.join();
    XCloseDisplay(display);
}

std::vector<StandInWindowManager::Mapping> StandInWindowManager::mappings() const {
    std::lock_guard<std::mutex> guard(lock);
    return requests;
}

void StandInWindowManager::serve() {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (!stopping) {
        // Events may already sit in Xlib's own queue, where poll on the socket cannot see them, so
        // the queue is emptied before each wait. The wait ends after 20 ms at the latest, so
        // `stopping` is noticed soon.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            Mapping seen;
            if (answer(display, event, seen)) {
                std::lock_guard<std::mutex> guard(lock);
                requests.push_back(seen);
            }
        }
        ::poll(&connection, 1, 20);
    }
}
