#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/DumpReader.h"

// Runs the real joint6dof binary in a fresh working folder on the test's private X server and
// drives it with real X input (xdotool, XTEST).
class ProgramUnderTest {
public:
    struct Options {
        std::vector<std::string> arguments;
        bool ignoreFileSizeSignal = false;  // start with SIGXFSZ ignored
        // Runs the program through this command (and its arguments), e.g. setpriv.
        std::vector<std::string> launcher;
    };

    // A launcher under which file permissions bind as for an ordinary user: for root, setpriv
    // drops the capabilities that override them; for anyone else, nothing.
    static std::vector<std::string> permissionsBind();

    ProgramUnderTest();
    explicit ProgramUnderTest(Options options);
    ~ProgramUnderTest();

    // Waits until the window is mapped and has the keyboard focus. Returns its X window id.
    unsigned long waitForWindow(double timeoutSeconds = 30);

    void key(const std::string& keys);  // xdotool key names, e.g. "e", "equal", "F5", "shift+Left"
    void keyDown(const std::string& keys);
    void keyUp(const std::string& keys);
    // Holds `keys` down for `seconds` as a keyboard does, pressing nothing else meanwhile (any
    // other key would stop the server's auto-repeat), then lets go. A key held past the server's
    // repeat delay repeats.
    void hold(const std::string& keys, double seconds);
    void moveMouse(int x, int y);  // window coordinates
    void mouseDown(int button);
    void mouseUp(int button);
    void click(int button, int x, int y);

    // Asks the window to close as a window manager would (WM_DELETE_WINDOW).
    void closeWindow();

    // Waits for the process to end; returns its exit status, or -1 on time-out or a signal.
    int waitForExit(double timeoutSeconds = 15);
    bool running();

    // Presses '=' and waits until a new dump has replaced the previous one, then reads it.
    LoadedDump dump(double timeoutSeconds = 20);

    // Lets the program run for a while (wall-clock).
    static void pause(double seconds);

    std::string stdoutText() const;
    std::string stderrText() const;
    const std::string& folder() const { return workFolder; }
    std::string dumpPath() const { return workFolder + "/testFile.bullet"; }
    pid_t pid() const { return childPid; }
    unsigned long window() const { return windowId; }

    // Runs a shell command, returns its standard output.
    static std::string run(const std::string& command);

private:
    void xdotool(const std::string& arguments);

    std::string workFolder;
    pid_t childPid = -1;
    int exitStatus = -2;
    unsigned long windowId = 0;
};
