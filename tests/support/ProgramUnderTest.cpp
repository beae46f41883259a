/*
 * Launches the joint6dof binary as a child process in a new folder under /tmp, drives it through
 * xdotool, and reads back its output files and world dumps. The constructor forks at once.
 * waitForWindow has to succeed before input is sent, because it gives the window the focus and
 * stores the id that moveMouse and closeWindow use. After the launch only running() updates
 * exitStatus; waitForExit and the destructor learn through it whether the child still lives.
 */
#include "tests/support/ProgramUnderTest.h"

#include "tests/support/Picture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A file that is missing or empty gives an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Identifies one version of a file: a replacement by rename changes the inode, a rewrite in place
// changes the modification time.
struct FileStamp {
    bool exists = false;
    ino_t inode = 0;
    long long mtimeNs = 0;
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && inode == o.inode && mtimeNs == o.mtimeNs;
    }
};

FileStamp stampOf(const std::string& path) {
    struct stat info {};
    FileStamp stamp;
    if (::stat(path.c_str(), &info) == 0) {
        stamp.exists = true;
        stamp.inode = info.st_ino;
        stamp.mtimeNs = (long long)info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    }
    return stamp;
}

// waitForWindow matches this text from start to end, so it must equal the window's title to the
// letter, spelling included.
const char* kTitle = "Joint 6DOF - Sequencial Impulse Solver";

// Whether a tenth of the window's top rows shows the clear colour (0.7 grey).
bool showsAFrame(const Picture& picture) {
    // Also turns away the empty picture that grabWindow gives when the window cannot be read.
    if (picture.width < 64 || picture.height < 64)
        return false;
    int sky = 0;
    for (int y = 0; y < picture.height / 8; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Picture::Colour c = picture.at(x, y);
            // 0.7 * 255 is 178.5, so rounding may give 178 or 179; the tolerance accepts 178 to
            // 180, provided all three channels are equal.
            sky += std::abs(c.r - 179) <= 1 && c.g == c.r && c.b == c.r;
        }
    }
    // Only the top eighth was counted: a 640 x 480 window has 38400 pixels there, and more than
    // 3840 must be sky.
    return sky * 10 > picture.width * picture.height / 8;
}

}  // namespace

ProgramUnderTest::ProgramUnderTest() : ProgramUnderTest(Options{}) {}

ProgramUnderTest::ProgramUnderTest(Options options) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/joint6dof-test-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    workFolder = pattern;

    childPid = ::fork();
    if (childPid < 0)
        throw std::runtime_error("fork failed");
    if (childPid == 0) {
        // The child leaves by _exit, so that exit handlers inherited from the test process, such
        // as the one that stops the private X server, do not run here.
        if (::chdir(workFolder.c_str()) != 0)
            ::_exit(126);
        const int out = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        // An ignored signal stays ignored across exec, so a write beyond the file size limit then
        // fails with an error instead of killing the program.
        if (options.ignoreFileSizeSignal)
            ::signal(SIGXFSZ, SIG_IGN);
        // Holds pointers into options and binary, which must stay alive and unchanged until
        // execvp. With a launcher, argv[0] is its command and the binary becomes one of its
        // arguments.
        std::vector<char*> argv;
        for (std::string& word : options.launcher)
            argv.push_back(word.data());
        std::string binary = JOINT6DOF_BINARY;
        argv.push_back(binary.data());
        for (std::string& argument : options.arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
}

ProgramUnderTest::~ProgramUnderTest() {
    // running() is false once the child has been reaped, so the kill cannot hit another process
    // that was given the same pid.
    if (running()) {
        ::kill(childPid, SIGKILL);
        ::waitpid(childPid, nullptr, 0);
    }
    if (std::getenv("JOINT6DOF_KEEP_TEST_FOLDERS") == nullptr) {
        // A test may have made folders read-only, which would stop rm from emptying them; chmod
        // comes first for that reason.
        run("chmod -R u+w '" + workFolder + "' 2>/dev/null; rm -rf '" + workFolder + "'");
    }
}

std::vector<std::string> ProgramUnderTest::permissionsBind() {
    if (::geteuid() != 0)
        return {};
    // The bounding set limits the capabilities that root gains at the next exec, which is the
    // start of the program itself.
    return {"setpriv", "--bounding-set=-dac_override,-dac_read_search"};
}

// Blocks until the command closes its output. The exit status is dropped, and a failed popen gives
// an empty string.
std::string ProgramUnderTest::run(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

void ProgramUnderTest::xdotool(const std::string& arguments) {
    run("xdotool " + arguments + " 2>/dev/null");
}

unsigned long ProgramUnderTest::waitForWindow(double timeoutSeconds) {
    const auto start = Clock::now();
    while (secondsSince(start) < timeoutSeconds) {
        if (!running())
            throw std::runtime_error("the program ended before its window appeared");
        const std::string found =
            run(std::string("xdotool search --onlyvisible --name '^") + kTitle + "$' 2>/dev/null");
        if (!found.empty()) {
            // xdotool prints one id a line; stoul stops at the first line break and so takes the
            // first window found.
            windowId = std::stoul(found);
            xdotool("windowfocus --sync " + std::to_string(windowId));
            // The program runs its main loop once its window shows a frame drawn at the
            // window's size: the clear colour above the scene.
            while (secondsSince(start) < timeoutSeconds) {
                if (showsAFrame(grabWindow(windowId)))
                    return windowId;
                pause(0.05);
            }
            break;
        }
        pause(0.1);
    }
    throw std::runtime_error("the window did not appear");
}

void ProgramUnderTest::key(const std::string& keys) {
    xdotool("key --delay 40 " + keys);
}
void ProgramUnderTest::keyDown(const std::string& keys) {
    xdotool("keydown " + keys);
}
void ProgramUnderTest::keyUp(const std::string& keys) {
    xdotool("keyup " + keys);
}
// With the private display's 250 ms delay and 40 ms interval, half a second gives the press and
// about seven repeats, at 250, 290 and so on to 490 ms.
void ProgramUnderTest::hold(const std::string& keys, double seconds) {
    keyDown(keys);
    pause(seconds);
    keyUp(keys);
}

void ProgramUnderTest::moveMouse(int x, int y) {
    xdotool("mousemove --window " + std::to_string(windowId) + " " + std::to_string(x) + " " +
            std::to_string(y));
}

void ProgramUnderTest::mouseDown(int button) {
    xdotool("mousedown " + std::to_string(button));
}
void ProgramUnderTest::mouseUp(int button) {
    xdotool("mouseup " + std::to_string(button));
}

void ProgramUnderTest::click(int button, int x, int y) {
    moveMouse(x, y);
    xdotool("click " + std::to_string(button));
}

void ProgramUnderTest::closeWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("cannot open the X display");
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = windowId;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window. Nothing here waits for the program to react; waitForExit does that.
    XSendEvent(display, windowId, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

bool ProgramUnderTest::running() {
    // -2 means that no exit has been collected yet. A child can be reaped only once, so later
    // calls answer from exitStatus.
    if (childPid <= 0 || exitStatus != -2)
        return false;
    int status = 0;
    const pid_t done = ::waitpid(childPid, &status, WNOHANG);
    if (done == 0)
        return true;
    exitStatus = (done == childPid && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    return false;
}

int ProgramUnderTest::waitForExit(double timeoutSeconds) {
    const auto start = Clock::now();
    // On time-out the child is left running, so a caller may wait again; otherwise the destructor
    // kills it.
    while (running()) {
        if (secondsSince(start) > timeoutSeconds)
            return -1;
        pause(0.05);
    }
    return exitStatus;
}

LoadedDump ProgramUnderTest::dump(double timeoutSeconds) {
    // Taken before the key press: a dump written quickly would otherwise count as the old one, and
    // the wait would run to its time-out.
    const FileStamp before = stampOf(dumpPath());
    key("equal");
    const auto start = Clock::now();
    while (secondsSince(start) < timeoutSeconds) {
        const FileStamp now = stampOf(dumpPath());
        if (now.exists && !(now == before))
            return readWorldDumpFile(dumpPath());
        pause(0.05);
    }
    return LoadedDump{};
}

void ProgramUnderTest::pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::string ProgramUnderTest::stdoutText() const {
    return readFile(workFolder + "/stdout.txt");
}
std::string ProgramUnderTest::stderrText() const {
    return readFile(workFolder + "/stderr.txt");
}
