#pragma once

#include <functional>
#include <string>
#include <utility>

#include "rig/RigTypes.h"
#include "tests/support/Angles.h"
#include "tests/support/ProgramUnderTest.h"

// The program replaying `recording` with --check, in a window or without any display: its status
// must be 0 and its checksums agree; returns the dump that the replayed '=' presses left behind.
std::string replayedDump(const std::string& recording, bool window);

// The steps recorded so far in the recording at `path`.
long long stepsRecorded(const std::string& path);

// Waits until `done` holds or the program has ended or `timeoutSeconds` have passed; returns
// whether it holds.
bool waitUntil(ProgramUnderTest& program, const std::function<bool()>& done,
               double timeoutSeconds = 60);

// The real program with its window open and its first figure standing, read through world dumps.
class StageSession {
public:
    // The camera as the program placed it, read from a box shot at speed 0 while paused: such a
    // box stays exactly where the eye was.
    struct View {
        btVector3 eye;
        btVector3 target;     // the Spine of the followed figure
        float azimuth = 0;    // degrees in [0, 360)
        float elevation = 0;  // degrees
        float distance = 0;
    };

    StageSession();
    // The program started with these options (its arguments, e.g. --record FILE).
    explicit StageSession(ProgramUnderTest::Options options);

    ProgramUnderTest program;

    // A dump that has been read back; fails the test (throws) when none arrives.
    LoadedDump dump();
    // Dumps again and again until `done` holds or the time-out passes; returns the last dump.
    LoadedDump dumpUntil(const std::function<bool(const LoadedDump&)>& done, double timeoutSeconds);
    // Dumps until the pelvis of figure `figure` has come to rest: it moved less than 0.05 units,
    // and turned less than 0.2 degrees, between two dumps in a row.
    LoadedDump dumpUntilStill(int figure, double timeoutSeconds = 20);

    // A clock of simulated time: a box shot fast and steeply upward at the window's top edge.
    // Flying free, its horizontal distance grows by its horizontal speed each simulated second.
    struct WorldClock {
        int box = -1;     // its index among the dumps' bodies
        btVector3 start;  // where it was over the ground in `shot`
        btVector3 speed;  // its speed over the ground
        LoadedDump shot;  // the first dump that holds it
        // The seconds the world has simulated between `shot` and `dump`.
        double secondsAt(const LoadedDump& dump) const;
    };
    // Shoots the clock's box with the shot speed raised by `speedSteps` '+' presses (each adds
    // 10 to 40; the speed is restored afterwards). Ten steps keep it flying for about 8 s of world
    // time, twenty for about 14 s. Adds that box to the world; the world must be running.
    WorldClock startWorldClock(int speedSteps = 10, double timeoutSeconds = 60);

    // Waits until the world has simulated `seconds` more (it runs slower than the wall clock
    // on a loaded machine), read on a world clock that this starts.
    LoadedDump waitForWorldSeconds(double seconds, double timeoutSeconds = 60);

    // 'i': the world stops stepping (the window still redraws and the keys still work).
    void pause();
    void resume();
    bool paused() const { return isPaused; }

    // Reads the camera that follows figure `figure` (pauses the world if it runs; leaves it
    // paused). Adds one motionless box at the eye to the world.
    View view(int figure);

    // The pixel (x, y) of the window over a world point, for the view.
    static std::pair<int, int> pixelOf(const View& view, const btVector3& point);

    // Index into the dump's bodies of a figure's body part: figures are found by their runs of
    // eleven capsules, in spawn order.
    static int bodyIndex(const LoadedDump& dump, int figure, BodyPart part);
    static const DumpedBody& body(const LoadedDump& dump, int figure, BodyPart part);
    static int figureCount(const LoadedDump& dump);
    // The figure's heading (its turn about the vertical axis), in degrees.
    static float headingDegrees(const DumpedBody& body);

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

private:
    bool isPaused = false;
};
