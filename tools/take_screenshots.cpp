// Pictures of the running program for docs/: starts the real binary on a private X server,
// drives it with real key input and saves what its window shows as PNG files.
//
// Usage: take_screenshots OUTPUT_FOLDER [FILE...]   (default: every picture)

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <LinearMath/btMatrix3x3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/PanelPicture.h"
#include "tests/support/Picture.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The first figure's pelvis: the first capsule of the dump (ground, stairs and bench come first).
const DumpedBody* pelvisOf(const LoadedDump& dump) {
    for (const DumpedBody& body : dump.bodies)
        if (body.shapeType == CAPSULE_SHAPE_PROXYTYPE)
            return &body;
    return nullptr;
}

// Signed turn in radians about +y (counter-clockwise from above) from direction a to b, both in
// the ground plane.
float turnBetween(const btVector3& a, const btVector3& b) {
    return std::atan2(a.z() * b.x() - a.x() * b.z(), a.x() * b.x() + a.z() * b.z());
}

// Waits until the first figure stands still on the ground (its pelvis at about 4.8).
bool waitUntilStanding(ProgramUnderTest& program) {
    const Clock::time_point start = Clock::now();
    while (secondsSince(start) < 30) {
        const LoadedDump dump = program.dump();
        const DumpedBody* pelvis = pelvisOf(dump);
        if (pelvis && pelvis->position.y() > 4.3f && pelvis->position.y() < 5.5f &&
            pelvis->linearVelocity.length() < 0.3f)
            return true;
    }
    return false;
}

// Steers the first figure with the arrow keys, reading it back through world dumps, until its
// pelvis stands on the last of `goals` (ground plane, passed in order) with its back (its own +z)
// along `back`. LEFT and RIGHT turn it, DOWN pushes it backward: it backs onto each goal.
bool steerTo(ProgramUnderTest& program, const std::vector<btVector3>& goals, const btVector3& back,
             double timeoutSeconds) {
    const float kNear = 0.15f, kAimed = 0.25f, kSquare = 0.1f;
    size_t goal = 0;
    if (!waitUntilStanding(program))
        return false;
    const Clock::time_point start = Clock::now();
    while (secondsSince(start) < timeoutSeconds) {
        const LoadedDump dump = program.dump();
        const DumpedBody* pelvis = pelvisOf(dump);
        if (!pelvis)
            return false;
        btVector3 at = pelvis->position;
        at.setY(0);
        btVector3 facingBack = btMatrix3x3(pelvis->rotation) * btVector3(0, 0, 1);
        facingBack.setY(0);
        const btVector3 toGoal = goals[goal] - at;
        const bool last = goal + 1 == goals.size();
        if (toGoal.length() < (last ? kNear : 1.0f)) {
            if (!last) {
                std::fprintf(stderr, "steering: passed (%.2f, %.2f)\n", at.x(), at.z());
                ++goal;
                continue;
            }
            const float turn = turnBetween(facingBack, back);
            if (std::fabs(turn) < kSquare && pelvis->linearVelocity.length() < 0.5f) {
                std::fprintf(stderr, "steering: at (%.2f, %.2f), back (%.2f, %.2f)\n", at.x(),
                             at.z(), facingBack.x(), facingBack.z());
                return true;
            }
            if (std::fabs(turn) >= kSquare)
                program.key(turn > 0 ? "Left" : "Right");
            continue;
        }
        const float turn = turnBetween(facingBack, toGoal);
        if (std::fabs(turn) > kAimed)
            program.key(turn > 0 ? "Left" : "Right");
        else if (pelvis->linearVelocity.length() < 2.0f)
            program.key("Down");
    }
    return false;
}

// Whether the first figure sits on the bench: its pelvis rests on the seat (top at 2.035, from
// z 18.85 to 21.15, the pelvis's half length 1.25 above it). Judged once the pelvis has come
// down from standing height and is still; waits up to 30 s for that.
bool seatedOnTheBench(ProgramUnderTest& program) {
    const Clock::time_point start = Clock::now();
    while (secondsSince(start) < 30) {
        const LoadedDump dump = program.dump();
        const DumpedBody* pelvis = pelvisOf(dump);
        if (!pelvis)
            return false;
        const btVector3& at = pelvis->position;
        if (at.y() < 4.0f && pelvis->linearVelocity.length() < 0.2f) {
            std::fprintf(stderr, "sitting: pelvis at (%.2f, %.2f, %.2f)\n", at.x(), at.y(), at.z());
            return std::fabs(at.y() - (2.035f + 1.25f)) < 0.3f && at.z() > 18.85f &&
                   at.z() < 21.15f;
        }
    }
    return false;
}

// The figure sits down on the bench: it backs up to the seat's front edge, facing away from it,
// and sits with F1; should it slide off the edge, it stands up (F2) and tries again. Then the
// view turns round to the figure's front (SHIFT+LEFT, 5 degrees each).
bool sitOnTheBench(ProgramUnderTest& program) {
    bool seated = false;
    for (int attempt = 0; attempt < 3 && !seated; ++attempt) {
        if (attempt > 0)
            program.key("F2");
        if (!steerTo(program, {btVector3(-20, 0, 14.5f), btVector3(-20, 0, 18.55f)},
                     btVector3(0, 0, 1), 90))
            return false;
        program.key("F1");
        seated = seatedOnTheBench(program);
    }
    for (int i = 0; i < 30; ++i)
        program.key("shift+Left");
    return seated;
}

// The workbench's Keyframes section with three poses kept and playing: the panel shown (F11) and
// scrolled to the section, each pose kept while the world is paused (SitDown, Walk and StandUp
// begun by F1, F5 and F2), then played.
bool keepThreePoses(ProgramUnderTest& program) {
    program.key("F11");
    const KeyframesButtons keep = scrollToKeyframes(program);
    if (!keep.found())
        return false;
    program.key("i");
    for (const char* pose : {"F1", "F5", "F2"}) {
        program.key(pose);
        program.click(1, keep.keepX, keep.keepY);
        ProgramUnderTest::pause(0.5);
    }
    program.key("i");
    const KeyframesButtons play = scrollToKeyframes(program);
    if (!play.found())
        return false;
    program.click(1, play.rowX[0], play.rowY);
    return true;
}

struct Shot {
    const char* file;
    const char* what;
    bool (*prepare)(ProgramUnderTest&);  // steps before the keys; may be null
    std::vector<std::string> keys;       // xdotool key names, pressed in order
    double settleSeconds;                // time the program runs after the keys
};

// Each shot starts a fresh program. The figure needs about a second to stand; the walk takes a
// few seconds to show.
const Shot kShots[] = {
    {"start.png", "the start view", nullptr, {}, 2.0},
    // 'w' (an ASCII key, so the joints' frames and limits are drawn from then on), 'h' hides the
    // text, 'z' zooms in to the figure.
    {"debug-drawing.png",
     "the joints' frames and limits among the wireframes ('w')",
     nullptr,
     {"w", "h", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z"},
     2.0},
    {"walking.png", "the figure walking (F5)", nullptr, {"F5"}, 5.0},
    {"sitting.png", "the figure sitting on the bench (F1)", sitOnTheBench, {}, 1.0},
    // The overlays, each switched on by its key when it is let go.
    {"key-help.png", "the key help on screen, its first page (F7)", nullptr, {"F7"}, 1.0},
    {"status-line.png",
     "the status line while the figure walks (F8, F5)",
     nullptr,
     {"F8", "F5"},
     3.0},
    {"servo-inspector.png",
     "the servo inspector during the gym (F9, F4)",
     nullptr,
     {"F9", "F4"},
     1.5},
    {"slow-motion.png",
     "slow motion at 1/4 with the status line and the inspector (F10 x2)",
     nullptr,
     {"F8", "F9", "F10", "F10", "F5"},
     3.0},
    {"workbench.png",
     "the servo workbench while the figure walks (F11, F5)",
     nullptr,
     {"F11", "F5"},
     3.0},
    {"workbench-keyframes.png",
     "the workbench's Keyframes section: three poses kept and played",
     keepThreePoses,
     {},
     1.0},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: take_screenshots OUTPUT_FOLDER [FILE...]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<std::string> wanted(argv + 2, argv + argc);
    startPrivateDisplay();
    int failures = 0;
    for (const Shot& shot : kShots) {
        bool take = wanted.empty();
        for (const std::string& file : wanted)
            take = take || file == shot.file;
        if (!take)
            continue;
        ProgramUnderTest program;
        const unsigned long window = program.waitForWindow();
        ProgramUnderTest::pause(1.0);
        if (shot.prepare && !shot.prepare(program)) {
            std::fprintf(stderr, "take_screenshots: could not set up %s\n", shot.file);
            ++failures;
            program.key("q");
            program.waitForExit();
            continue;
        }
        for (const std::string& key : shot.keys)
            program.key(key);
        ProgramUnderTest::pause(shot.settleSeconds);
        const Picture picture = grabWindow(window);
        const std::string path = folder + "/" + shot.file;
        if (writePng(picture, path)) {
            std::printf("%s: %s\n", path.c_str(), shot.what);
        } else {
            std::fprintf(stderr, "take_screenshots: could not save %s\n", path.c_str());
            ++failures;
        }
        program.key("q");
        program.waitForExit();
    }
    return failures == 0 ? 0 : 1;
}
