#include "tests/support/PrivateDisplay.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

pid_t serverPid = 0;
std::string displayName;

void stopServer() {
    if (serverPid > 0) {
        ::kill(serverPid, SIGTERM);
        ::waitpid(serverPid, nullptr, 0);
        serverPid = 0;
    }
}

// A held key repeats as a desktop keyboard repeats it: after 250 ms, 25 times a second. Xvfb
// repeats by default too (after 660 ms); the tests set repeat and rate themselves so that they do
// not depend on the server's defaults. The server keeps them for its lifetime (-noreset).
void turnOnKeyRepeat(const std::string& name) {
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr)
        throw std::runtime_error("cannot open the private display " + name);
    XAutoRepeatOn(display);
    const bool rateSet =
        XkbSetAutoRepeatRate(display, XkbUseCoreKbd, kKeyRepeatDelayMs, kKeyRepeatIntervalMs);
    XSync(display, False);
    XCloseDisplay(display);
    if (!rateSet)
        throw std::runtime_error("the private display has no keyboard auto-repeat (XKB)");
}

}  // namespace

bool keyboardRepeats() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XKeyboardState state{};
    XGetKeyboardControl(display, &state);
    unsigned delay = 0, interval = 0;
    const bool rated = XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval);
    XCloseDisplay(display);
    return state.global_auto_repeat == AutoRepeatModeOn && rated &&
           delay == unsigned(kKeyRepeatDelayMs) && interval == unsigned(kKeyRepeatIntervalMs);
}

std::string startPrivateDisplay() {
    if (!displayName.empty())
        return displayName;
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    serverPid = ::fork();
    if (serverPid < 0)
        throw std::runtime_error("fork failed");
    if (serverPid == 0) {
        ::close(fds[0]);
        char fd[16];
        std::snprintf(fd, sizeof fd, "%d", fds[1]);
        // Keep the server's own chatter out of the test's output.
        if (FILE* devNull = std::fopen("/dev/null", "w"))
            ::dup2(fileno(devNull), 2);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten",
                 "tcp", "-noreset", "+extension", "GLX", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (number.empty()) {
        stopServer();
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    }
    std::atexit(stopServer);
    turnOnKeyRepeat(":" + number);
    displayName = ":" + number;
    ::setenv("DISPLAY", displayName.c_str(), 1);
    return displayName;
}
