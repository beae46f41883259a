/*
 * Finds one window by its title, then sends key, button and pointer events through XTEST and
 * window requests through Xlib. findWindow has to succeed first, because focusing, moving,
 * resizing and pointer translation all use the window it stores. Presses and releases also update
 * two sets of what is down, which releaseAll empties at the end. Requests are flushed without
 * waiting for the server, so errors they cause arrive later and are counted by a process-wide
 * handler.
 */
#include "tools/soak/XInput.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

int errorCount = 0;

// Replaces Xlib's default handler, which ends the process on a protocol error such as a window
// vanishing during the search. Xlib ignores the return value.
int countError(Display*, XErrorEvent*) {
    ++errorCount;
    return 0;
}

std::string titleOf(Display* display, Window window) {
    XTextProperty property;
    if (XGetWMName(display, window, &property) == 0 || property.value == nullptr)
        return {};
    std::string title(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return title;
}

// Searches depth first, since a window manager may put the program's window inside a frame of its
// own. A window with the right title that is not viewable is passed over, but its children are
// still searched.
Window findTitled(Display* display, Window parent, const std::string& title) {
    Window root, parentOut;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &parentOut, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && titleOf(display, children[i]) == title)
            found = children[i];
        else
            found = findTitled(display, children[i], title);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

}  // namespace

XInput::XInput() {
    display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("cannot open the X display");
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTEST extension");
    XSetErrorHandler(countError);
}

XInput::~XInput() {
    releaseAll();
    XCloseDisplay(display);
}

bool XInput::findWindow(const std::string& title, double timeoutSeconds) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        window = findTitled(display, DefaultRootWindow(display), title);
        if (window != 0)
            return true;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >
            timeoutSeconds)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void XInput::focus() {
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

// Gives 0 for an unknown name or a symbol no key carries. The code names only the physical key, so
// "c" and "C" give the same one and the caller must hold SHIFT itself.
unsigned XInput::keycodeOf(const std::string& keysym) {
    const KeySym symbol = XStringToKeysym(keysym.c_str());
    if (symbol == NoSymbol)
        return 0;
    return XKeysymToKeycode(display, symbol);
}

bool XInput::press(const std::string& keysym) {
    const unsigned code = keycodeOf(keysym);
    if (code == 0)
        return false;
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XFlush(display);
    heldKeys.insert(keysym);
    return true;
}

bool XInput::release(const std::string& keysym) {
    const unsigned code = keycodeOf(keysym);
    if (code == 0)
        return false;
    // Sent even when the key is not in the held set, so a release without a press reaches the
    // server too.
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
    heldKeys.erase(keysym);
    return true;
}

void XInput::pressButton(int button) {
    XTestFakeButtonEvent(display, unsigned(button), True, CurrentTime);
    XFlush(display);
    buttons.insert(button);
}

void XInput::releaseButton(int button) {
    XTestFakeButtonEvent(display, unsigned(button), False, CurrentTime);
    XFlush(display);
    buttons.erase(button);
}

void XInput::movePointer(int x, int y) {
    // The protocol's coordinates are 16-bit; beyond that they would wrap around. The server
    // keeps the pointer on the screen anyway.
    x = std::clamp(x, -30000, 30000);
    y = std::clamp(y, -30000, 30000);
    int screenX = 0, screenY = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &screenX, &screenY,
                          &child);
    // The window's own position can push a clamped value out again: x = 30000 in a window at 900
    // gives 30900, cut back to 30000 here.
    screenX = std::clamp(screenX, -30000, 30000);
    screenY = std::clamp(screenY, -30000, 30000);
    XTestFakeMotionEvent(display, DefaultScreen(display), screenX, screenY, CurrentTime);
    XFlush(display);
}

void XInput::resize(int width, int height) {
    XResizeWindow(display, window, unsigned(width), unsigned(height));
    XFlush(display);
}

void XInput::move(int x, int y) {
    XMoveWindow(display, window, x, y);
    XFlush(display);
}

// Leaves both arguments as they were when the query fails.
void XInput::windowSize(int& width, int& height) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes)) {
        width = attributes.width;
        height = attributes.height;
    }
}

void XInput::releaseAll() {
    // Works on copies, because each release erases from the set being walked.
    const std::vector<std::string> keys(heldKeys.begin(), heldKeys.end());
    for (const std::string& key : keys)
        release(key);
    const std::vector<int> held(buttons.begin(), buttons.end());
    for (int button : held)
        releaseButton(button);
    sync();
}

void XInput::sync() {
    // Waits until the server has handled all earlier requests, so their errors are in the count
    // afterwards.
    XSync(display, False);
}

int XInput::errors() const {
    return errorCount;
}
