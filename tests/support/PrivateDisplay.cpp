#include "tests/support/PrivateDisplay.h"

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

}  // namespace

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
    displayName = ":" + number;
    ::setenv("DISPLAY", displayName.c_str(), 1);
    return displayName;
}
