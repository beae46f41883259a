/*
 * Answers --help and --version from the command line and leaves every other run to the caller.
 * answerCommandLine drives the rest: readCommandLine scans argv without changing it and picks the
 * request, and for help the running program's own path leads to the installed README, which
 * usageText names when it is readable. The text goes to the stream the caller passes, and the
 * returned flag tells whether a request was answered.
 */
#include "app/CommandLine.h"

#include <unistd.h>

#include <climits>
#include <cstring>

#include "app/KeyTable.h"

// Both come from the build: the project's version and the README's folder below the prefix.
#ifndef JOINT6DOF_VERSION
#error "JOINT6DOF_VERSION must be defined by the build"
#endif
#ifndef JOINT6DOF_DOC_DIR
#error "JOINT6DOF_DOC_DIR must be defined by the build"
#endif

namespace {

// GLUT's options that take the next argument as their value.
bool takesValue(const char* argument) {
    return std::strcmp(argument, "-display") == 0 || std::strcmp(argument, "-geometry") == 0;
}

// Linux keeps /proc/self/exe as a link to the running executable, so the result does not depend on
// argv[0] or PATH. An empty string means that the link could not be read; installedReadme turns
// that into an empty path, and the help then does without the README's location.
std::string runningProgram() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // failure returns -1, which the test for a positive length catches before the cast to size_t.
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

}  // namespace

// The first of the two options on the line decides: "--version --help" shows the version. The
// values of the program's own options are not skipped, so "--record --help" shows the help.
CommandLineRequest readCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            return CommandLineRequest::ShowHelp;
        if (std::strcmp(argv[i], "--version") == 0)
            return CommandLineRequest::ShowVersion;
        // The value of a GLUT option is stepped over, so "-display --help" does not ask for help.
        // When the option is the last argument, i moves past argc and the loop simply ends.
        if (takesValue(argv[i]))
            ++i;
    }
    return CommandLineRequest::RunProgram;
}

// Works on the path's text alone and does not look at the disk; answerCommandLine tests whether
// the file is there. For example "/usr/bin/joint6dof" has the folder "/usr/bin", whose last part
// is "bin", so the result starts with "/usr/" and goes on with the documentation folder. A program
// run from a folder of another name, such as a build folder, gives an empty string.
std::string installedReadme(const std::string& program) {
    const size_t name = program.rfind('/');
    if (name == std::string::npos)
        return {};
    const std::string folder = program.substr(0, name);
    const size_t bin = folder.rfind('/');
    // The whole last part of the folder is compared, so "sbin" does not pass for "bin".
    if (bin == std::string::npos || folder.compare(bin + 1, std::string::npos, "bin") != 0)
        return {};
    // The prefix keeps its trailing slash, so JOINT6DOF_DOC_DIR has to be a string literal
    // relative to the prefix, without a slash in front.
    return folder.substr(0, bin + 1) + JOINT6DOF_DOC_DIR "/README.md";
}

std::string usageText(const std::string& readme) {
    // Laid out as help2man reads it: the usage lines, the description, then the options.
    std::string text =
        "Usage: joint6dof [--animations FILE] [--record FILE] [--no-pacing] [GLUT options]\n"
        "  or:  joint6dof --replay FILE [--no-window] [--check] [--no-pacing] [--any-build]\n"
        "  or:  joint6dof --replay FILE [--from FRAME] [--check] [--any-build] [GLUT options]\n"
        "  or:  joint6dof --replay FILE --frames DIR [--every N] [--fixed-clock] [--check]\n"
        "  or:  joint6dof [--animations FILE] --write-animations FILE\n"
        "  or:  joint6dof --help | --version\n"
        "\n"
        "An interactive Bullet Physics demonstration in one OpenGL window.\n"
        "Humanoid figures of eleven capsules joined by six-degree-of-freedom joints, animated\n"
        "by the joints' motors, on a ground with stairs and a bench.\n"
        "A run with a window prints a short key help to the terminal at start. Every key and\n"
        "mouse action is listed below";
    // The text above stops in the middle of a sentence, and either ending completes it and closes
    // the line. An empty readme names no path.
    text += readme.empty() ? " and in the README.\n" : " and\nin " + readme + ".\n";
    // The options are described by hand here, and nothing ties this text to the code that reads
    // them, so a new or changed option needs its lines edited too.
    text +=
        "\n"
        "Options:\n"
        "  --help          print this help and exit\n"
        "  --version       print the version and exit\n"
        "  --record FILE   write the session to FILE as it happens: every input event,\n"
        "                  every frame's clock reading and a checksum of the world every\n"
        "                  60 frames, as text, one record a line\n"
        "  --replay FILE   open the window at the recorded size and play the session of FILE\n"
        "                  frame by frame (live input waits, but 'q', closing the window and\n"
        "                  the keys of the replay below), then go on live\n"
        "  --no-window     with --replay: no display or GL context, as fast as it goes, and\n"
        "                  end after the last record\n"
        "  --check         with --replay: compare the recorded checksums and exit 0 for a\n"
        "                  whole recording that agrees, 1 at the first frame that differs,\n"
        "                  2 for one cut off (no end record) that agrees as far as it goes\n"
        "  --no-pacing     step and draw at every idle moment, paused too, instead of 60\n"
        "                  frames a second and no frame while paused and untouched\n"
        "  --frames DIR    with --replay, in a window (Xvfb will do): write every drawn frame\n"
        "                  as DIR/frame-000123.png, numbered as the recording counts its\n"
        "                  frames (each step or draw record, from 0), as fast as they are\n"
        "                  drawn, and exit after the last record (1 when a picture could not\n"
        "                  be written)\n"
        "  --every N       with --frames: only the frames 0, N, 2N, ...\n"
        "  --fixed-clock   with --replay: the profiler's times and the status line's come from\n"
        "                  fixed clocks instead of the wall clock, so that the frames look the\n"
        "                  same on every run\n"
        "  --from FRAME    with --replay in a window: show the replay from frame FRAME (the\n"
        "                  steps taken) on; the frames before it are played without drawing\n"
        "  --any-build     with --replay: play a recording of another build of this version\n"
        "                  of the program with the same physics library too (--check tells\n"
        "                  whether the world still agrees)\n"
        "  --animations FILE\n"
        "                  play the animations of the TOML file FILE instead of the built-in\n"
        "                  six (F1 to F6 and UP start them by name); FILE is read again when\n"
        "                  it changes, and an animation takes its new records when it next\n"
        "                  starts\n"
        "  --write-animations FILE\n"
        "                  write the built-in animations (or those of --animations) to FILE\n"
        "                  in that format, and exit\n"
        "\n"
        "A recording of another build of the program (but with --any-build) or of the\n"
        "physics library, or a malformed one, is refused with its file and line, exit\n"
        "status 1; so is an animation file with an error, each said as FILE:LINE:COLUMN.\n"
        "\n"
        "Example: reproduce a session and check that it replays exactly:\n"
        "\n"
        "  $ joint6dof --record session.txt\n"
        "  $ joint6dof --replay session.txt --no-window --check\n"
        "\n"
        "Edit the animations while the program runs:\n"
        "\n"
        "  $ joint6dof --write-animations animations.toml\n"
        "  $ joint6dof --animations animations.toml\n"
        "\n"
        "Every other argument goes to GLUT unchanged (for example -display NAME).\n";
    // The keys come from the key table instead of being written out here, so a change to the table
    // reaches the help by itself.
    text += "\nKeys and mouse (F7 shows them in the window):\n\n" + keyTableText();
    return text;
}

// The neighbouring literals are joined at compile time, so the build has to define
// JOINT6DOF_VERSION as a quoted string.
std::string versionText() {
    return "joint6dof " JOINT6DOF_VERSION "\n";
}

// Returns true once the help or version text has been written to `out`, and false, with nothing
// written, when the program is to run.
bool answerCommandLine(int argc, const char* const* argv, std::FILE* out) {
    switch (readCommandLine(argc, argv)) {
        case CommandLineRequest::ShowHelp: {
            std::string readme = installedReadme(runningProgram());
            // The path was only worked out from where the program lies, so it is dropped unless
            // the file can be read; the help then names no README that the user cannot open.
            if (!readme.empty() && ::access(readme.c_str(), R_OK) != 0)
                readme.clear();
            std::fputs(usageText(readme).c_str(), out);
            return true;
        }
        case CommandLineRequest::ShowVersion:
            std::fputs(versionText().c_str(), out);
            return true;
        case CommandLineRequest::RunProgram:
            break;
    }
    return false;
}
