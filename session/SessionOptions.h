#pragma once

#include <string>

// The program's options for a session as data, taken out of the command line before GLUT sees
// it:
//   --record FILE   write the session to FILE
//   --replay FILE   play the session of FILE (then go on live)
//   --no-window     with --replay: no display and no GL context, as fast as it goes, then end
//   --check         with --replay: compare the recorded checksums, exit 0 for a whole
//                   recording that agrees, 1 at the first frame that differs, 2 for one cut off
//   --no-pacing     step and draw every idle moment instead of 60 frames a second
//   --frames DIR    with --replay in a window: a picture of every drawn frame in DIR, ending
//                   with the replay (FramePictures.h)
//   --every N       with --frames: every N-th frame only
//   --fixed-clock   with --replay: the profiler's and the overlays' times from fixed clocks
//   --from FRAME    with --replay in a window: the frames before FRAME (steps taken) are played
//                   without drawing
//   --any-build     with --replay: a recording of another build of the same version of the
//                   program, with the same physics library, is played too
struct SessionOptions {
    std::string recordPath;
    std::string replayPath;
    bool noWindow = false;
    bool check = false;
    bool pacing = true;
    std::string framesFolder;
    long long every = 0;  // 0: not given (every frame)
    bool fixedClock = false;
    long long fromFrame = -1;  // -1: no --from
    bool anyBuild = false;
    // The file that the program dumps its world to, which no recording may go to (the program
    // names it before it takes the options).
    std::string dumpFile;
};

// Reads and removes the options above from argc/argv (GLUT's -display and -geometry keep their
// values, whatever they read like). Returns false with the reason in `error` for a command line
// that does not go together: a FILE that starts with "--" (an option, most likely; ./--name names
// such a file), a recording onto `dumpFile`, which '=' dumps the world to (the dump would replace
// it while the recorder writes on), --record and --replay naming the same file, --frames with
// no --replay or with --no-window, into a folder that does not exist or takes no file (a file is
// made there and removed to see), --every with no --frames or with no whole number from 1 up, a
// FRAME of --from that is not a whole number 0 or more, or --from and --any-build without
// --replay (--from with --no-window neither). Whether FRAME is within the recording is the
// caller's to check (fromWithinRecording).
bool takeSessionOptions(int& argc, char** argv, SessionOptions& options, std::string& error);

// For a replay of a recording of `frames` frames (steps): false, with the reason in `error`,
// when --from names a frame after its last.
bool fromWithinRecording(const SessionOptions& options, long long frames, std::string& error);

// For an option argv[i] that takes a FILE: the FILE into `file`, with `i` moved onto it; false,
// with the reason in `error`, when there is none or it starts with "--" (an option typed in its
// place, most likely; ./--name names such a file).
bool takeFileArgument(int argc, char** argv, int& i, std::string& file, std::string& error);
// GLUT's options that take the next argument as their value, whatever it reads like.
bool takesGlutValue(const char* argument);

// Whether the two paths name one file: the same file when both exist (a hard link too), or else
// the same place once their folders and symbolic links are resolved (a file yet to be made, or
// a link that points at one).
bool nameTheSameFile(const std::string& first, const std::string& second);
