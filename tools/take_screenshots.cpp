// Pictures of the program for docs/ (scripts/screenshots), made the same way every time. Each is
// a frame of a scripted session: the session runs in-process without a window, its events at
// chosen frames and every frame 1/60 s long, and is written as a recording (its header that of
// the real binary's own `--record`, so that the binary replays it as its own). The real binary
// then replays it on a private X server with `--frames` and `--fixed-clock`, and the frame
// chosen is the picture. The same build writes the same bytes on every run.
//
// Usage: take_screenshots OUTPUT_FOLDER [FILE...]   (default: every picture)
//        take_screenshots --check FOLDER [FILE...]
// --check makes the pictures in a temporary folder and compares them with FOLDER's, pixel for
// pixel as the reference pictures are compared; exit status 1 when one differs.

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <btBulletDynamicsCommon.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/DemoSession.h"
#include "app/GlutSession.h"
#include "app/InputCodes.h"
#include "scene/RagdollStage.h"
#include "session/FrameClock.h"
#include "session/InputEvent.h"
#include "session/PanelControls.h"
#include "session/SessionLoop.h"
#include "session/SessionPlatform.h"
#include "session/SessionRecorder.h"
#include "tests/support/Picture.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/TemporaryFolder.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr unsigned kFrameMicros = 16667;

// Every frame of a scripted session is 1/60 s long.
class SteadyClock : public FrameClock {
public:
    unsigned int frameMicros() override { return kFrameMicros; }
};

// No window: nothing to register, leave or redraw.
class NoPlatform : public SessionPlatform {
public:
    void setIdleFunction(bool) override {}
    void leaveMainLoop() override {}
    void postRedisplay() override {}
    void reshapeWindow(int, int) override {}
    void overrideModifiers(int) override {}
    void endModifierOverride() override {}
};

// A session played in-process and recorded as it goes.
class ScriptedSession {
public:
    explicit ScriptedSession(const std::string& path, int height = kHeight)
        : session(stage), recorder(session, clock, path), loop(session, platform, recorded()) {
        stage.printsKeyHelp = false;
        stage.drawsFrames = false;
        stage.setupPhysics();
        stage.setViewDistance(10.0f);
        loop.start();  // the first frame, before the window has its size, as a live one
        InputEvent reshape;
        reshape.kind = InputEvent::Kind::Reshape;
        reshape.values[0] = kWidth;
        reshape.values[1] = height;
        loop.input(reshape);
    }

    // xdotool's names: "F5", "shift+Left", "w" ...: pressed and released.
    void key(const std::string& name) {
        std::string key = name;
        int held = 0;
        if (key.rfind("shift+", 0) == 0) {
            held = input::kShift;
            key = key.substr(6);
        }
        const struct {
            const char* name;
            int code;
        } specials[] = {{"Left", input::kKeyLeft},
                        {"Right", input::kKeyRight},
                        {"Up", input::kKeyUp},
                        {"Down", input::kKeyDown},
                        {"F1", input::kKeyF1},
                        {"F2", 2},
                        {"F4", 4},
                        {"F5", 5},
                        {"F7", input::kKeyF7},
                        {"F8", input::kKeyF8},
                        {"F9", input::kKeyF9},
                        {"F10", input::kKeyF10},
                        {"F11", input::kKeyF11}};
        InputEvent event;
        event.values[1] = kWidth / 2;
        event.values[2] = kHeight / 2;
        event.modifiers = held;
        bool special = false;
        for (const auto& s : specials)
            if (key == s.name) {
                special = true;
                event.values[0] = s.code;
            }
        if (!special)
            event.values[0] = static_cast<unsigned char>(key[0]);
        glut_session::setOfflineModifiers(held);
        event.kind = special ? InputEvent::Kind::Special : InputEvent::Kind::Key;
        loop.input(event);
        event.kind = special ? InputEvent::Kind::SpecialUp : InputEvent::Kind::KeyUp;
        loop.input(event);
        glut_session::setOfflineModifiers(0);
    }
    void keys(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            key(name);
    }
    // A button of the workbench panel, as a click on it makes it.
    void press(int control) {
        InputEvent event;
        event.kind = InputEvent::Kind::Button;
        event.values[0] = control;
        loop.input(event);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            loop.idle();
    }
    long long frame() const { return recorder.frames(); }
    void finish() { loop.finish(); }

    // The first figure's pelvis: the first capsule (ground, stairs and bench come first).
    const btRigidBody* pelvis() const {
        const btCollisionObjectArray& objects = stage.dynamicsWorld->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (objects[i]->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE)
                return btRigidBody::upcast(objects[i]);
        return nullptr;
    }

private:
    SessionLoop::Options recorded() {
        SessionLoop::Options o;
        o.pacing = false;
        o.recorder = &recorder;
        return o;
    }
    SteadyClock clock;
    NoPlatform platform;
    RagdollStage stage;
    DemoSession session;
    SessionRecorder recorder;
    SessionLoop loop;
};

// Signed turn in radians about +y (counter-clockwise from above) from direction a to b, both in
// the ground plane.
float turnBetween(const btVector3& a, const btVector3& b) {
    return std::atan2(a.z() * b.x() - a.x() * b.z(), a.x() * b.x() + a.z() * b.z());
}

// Waits (up to `frames` frames) until the first figure stands still on the ground.
bool standUp(ScriptedSession& s, int frames) {
    for (int i = 0; i < frames; ++i, s.frames(1)) {
        const btRigidBody* pelvis = s.pelvis();
        const float y = pelvis->getCenterOfMassPosition().y();
        if (y > 4.3f && y < 5.5f && pelvis->getLinearVelocity().length() < 0.3f)
            return true;
    }
    return false;
}

// Steers the first figure with the arrow keys until its pelvis stands on the last of `goals`
// (passed in order) with its back (its own +z) along `back`: LEFT and RIGHT turn it, DOWN pushes
// it backward, so it backs onto each goal. A key every 6 frames at most, as a hand presses them.
bool steerTo(ScriptedSession& s, const std::vector<btVector3>& goals, const btVector3& back,
             int frames) {
    const float kNear = 0.15f, kAimed = 0.25f, kSquare = 0.1f;
    size_t goal = 0;
    for (int i = 0; i < frames; i += 6, s.frames(6)) {
        const btRigidBody* pelvis = s.pelvis();
        btVector3 at = pelvis->getCenterOfMassPosition();
        at.setY(0);
        btVector3 facingBack = pelvis->getWorldTransform().getBasis() * btVector3(0, 0, 1);
        facingBack.setY(0);
        const float speed = pelvis->getLinearVelocity().length();
        const btVector3 toGoal = goals[goal] - at;
        const bool last = goal + 1 == goals.size();
        if (toGoal.length() < (last ? kNear : 1.0f)) {
            if (!last) {
                ++goal;
                continue;
            }
            const float turn = turnBetween(facingBack, back);
            if (std::fabs(turn) < kSquare && speed < 0.5f)
                return true;
            if (std::fabs(turn) >= kSquare)
                s.key(turn > 0 ? "Left" : "Right");
            continue;
        }
        const float turn = turnBetween(facingBack, toGoal);
        if (std::fabs(turn) > kAimed)
            s.key(turn > 0 ? "Left" : "Right");
        else if (speed < 2.0f)
            s.key("Down");
    }
    return false;
}

// Whether the first figure sits on the bench (its pelvis on the seat, whose top is at 2.035,
// from z 18.85 to 21.15), judged once it has come down and is still; up to `frames` frames.
bool seated(ScriptedSession& s, int frames) {
    for (int i = 0; i < frames; ++i, s.frames(1)) {
        const btRigidBody* pelvis = s.pelvis();
        const btVector3& at = pelvis->getCenterOfMassPosition();
        if (at.y() < 4.0f && pelvis->getLinearVelocity().length() < 0.2f)
            return std::fabs(at.y() - (2.035f + 1.25f)) < 0.3f && at.z() > 18.85f &&
                   at.z() < 21.15f;
    }
    return false;
}

// The figure backs up to the bench's front edge and sits with F1 (standing up with F2 and trying
// again should it slide off), then the view turns round to its front (SHIFT+LEFT, 5 degrees each).
bool sitOnTheBench(ScriptedSession& s) {
    bool sat = false;
    for (int attempt = 0; attempt < 3 && !sat; ++attempt) {
        if (attempt > 0)
            s.key("F2");
        if (!standUp(s, 1800) || !steerTo(s, {btVector3(-20, 0, 14.5f), btVector3(-20, 0, 18.55f)},
                                          btVector3(0, 0, 1), 5400))
            return false;
        s.key("F1");
        sat = seated(s, 1800);
    }
    for (int i = 0; i < 30; ++i)
        s.key("shift+Left");
    return sat;
}

// The workbench's Keyframes section with three poses kept and played: the panel shown (F11), each
// pose kept while the world is paused (SitDown, Walk and StandUp begun by F1, F5 and F2), then
// the kept animation played.
bool keepThreePoses(ScriptedSession& s) {
    s.keys({"F11", "i"});
    for (const char* pose : {"F1", "F5", "F2"}) {
        s.key(pose);
        s.frames(1);
        s.press(panel_control::Keep);
    }
    s.key("i");
    s.press(panel_control::PlayKept);
    return true;
}

struct Shot {
    const char* file;
    const char* what;
    int before;                                   // frames before the keys
    std::vector<std::string> keys;                // xdotool key names, pressed in that frame
    int after;                                    // frames after them; the last is the picture
    bool (*prepare)(ScriptedSession&) = nullptr;  // before all that; may be null
    int height = kHeight;                         // the window's, kWidth wide
};

// The figure stands after about a second; the walk takes a few seconds to show.
const Shot kShots[] = {
    {"start.png", "the start view", 60, {}, 120},
    // 'w' (an ASCII key, so the joints' frames and limits are drawn from then on), 'h' hides the
    // text, 'z' zooms in to the figure.
    {"debug-drawing.png",
     "the joints' frames and limits among the wireframes ('w')",
     60,
     {"w", "h", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z"},
     120},
    {"walking.png", "the figure walking (F5)", 60, {"F5"}, 300},
    {"sitting.png", "the figure sitting on the bench (F1)", 0, {}, 60, sitOnTheBench},
    // The overlays, each switched on by its key when it is let go.
    {"key-help.png", "the key help on screen, its first page (F7)", 60, {"F7"}, 60},
    {"status-line.png", "the status line while the figure walks (F8, F5)", 60, {"F8", "F5"}, 180},
    {"servo-inspector.png", "the servo inspector during the gym (F9, F4)", 60, {"F9", "F4"}, 90},
    {"slow-motion.png",
     "slow motion at 1/4 with the status line and the inspector (F10 x2)",
     60,
     {"F8", "F9", "F10", "F10", "F5"},
     180},
    {"workbench.png",
     "the servo workbench while the figure walks (F11, F5)",
     60,
     {"F11", "F5"},
     180},
    // Tall enough for the panel to show its Keyframes section below the others.
    {"workbench-keyframes.png",
     "the workbench's Keyframes section: three poses kept and played",
     0,
     {},
     60,
     keepThreePoses,
     1000},
};

// Whether the picture made is the one in `path`, pixel for pixel; says how it is not.
bool sameAsCheckedIn(const std::string& made, const std::string& path) {
    const Picture now = readPng(made);
    const Picture before = readPng(path);
    if (before.empty()) {
        std::fprintf(stderr, "take_screenshots: %s cannot be read\n", path.c_str());
        return false;
    }
    if (now.width != before.width || now.height != before.height) {
        std::fprintf(stderr, "take_screenshots: %s is %d x %d, the script makes %d x %d\n",
                     path.c_str(), before.width, before.height, now.width, now.height);
        return false;
    }
    int differ = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x) {
            const Picture::Colour p = now.at(x, y), q = before.at(x, y);
            if (p.r == q.r && p.g == q.g && p.b == q.b)
                continue;
            if (differ++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    if (differ == 0)
        return true;
    std::fprintf(stderr,
                 "take_screenshots: %d pixels of %s differ from what the script makes, the first "
                 "at (%d, %d): run scripts/screenshots and look at the new picture\n",
                 differ, path.c_str(), firstX, firstY);
    return false;
}

// The header lines of a recording of the real binary: a short `--record` of it.
std::string binaryHeader(const std::string& folder) {
    const std::string path = folder + "/header.txt";
    ProgramUnderTest program(ProgramUnderTest::Options{{"--record", path}, false, {}});
    program.waitForWindow();
    program.key("q");
    program.waitForExit();
    std::istringstream text(fileBytes(path));
    std::string header, line;
    for (int i = 0; i < 3 && std::getline(text, line); ++i)
        header += line + "\n";
    return header;
}

// The recording with its header taken from `header`.
std::string withHeader(const std::string& recording, const std::string& header) {
    size_t start = 0;
    for (int i = 0; i < 3; ++i)
        start = recording.find('\n', start) + 1;
    return header + recording.substr(start);
}

// Scripts the shot's session into `path`; returns the frame to picture (-1: it could not be set
// up).
long long scriptShot(const Shot& shot, const std::string& path) {
    ScriptedSession session(path, shot.height);
    if (shot.prepare != nullptr && !shot.prepare(session))
        return -1;
    session.frames(shot.before);
    session.keys(shot.keys);
    session.frames(shot.after);
    const long long last = session.frame() - 1;
    session.finish();
    return last;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc >= 2 && std::string(argv[1]) == "--check";
    if (argc < 2 + int(check)) {
        std::fprintf(stderr, "usage: take_screenshots [--check] FOLDER [FILE...]\n");
        return 2;
    }
    const std::string folder = argv[1 + int(check)];
    const std::vector<std::string> wanted(argv + 2 + int(check), argv + argc);
    char work[] = "/tmp/joint6dof-screenshots-XXXXXX";
    if (::mkdtemp(work) == nullptr) {
        std::perror("take_screenshots: a temporary folder");
        return 1;
    }
    startPrivateDisplay();
    const std::string header = binaryHeader(work);
    int failures = 0;
    for (const Shot& shot : kShots) {
        bool take = wanted.empty();
        for (const std::string& file : wanted)
            take = take || file == shot.file;
        if (!take)
            continue;
        const std::string name =
            std::string(shot.file).substr(0, std::string(shot.file).size() - 4);
        const std::string recording = std::string(work) + "/" + name + ".txt";
        const long long frame = scriptShot(shot, recording);
        if (frame < 0) {
            std::fprintf(stderr, "take_screenshots: could not set up %s\n", shot.file);
            ++failures;
            continue;
        }
        const std::string scripted = withHeader(fileBytes(recording), header);
        std::ofstream(recording, std::ios::binary) << scripted;
        const std::string frames = std::string(work) + "/" + name;
        ::mkdir(frames.c_str(), 0755);
        ProgramUnderTest program(
            ProgramUnderTest::Options{{"--replay", recording, "--frames", frames, "--every",
                                       std::to_string(frame), "--fixed-clock"},
                                      false,
                                      {}});
        const int status = program.waitForExit(300);
        char picture[48];
        std::snprintf(picture, sizeof picture, "/frame-%06lld.png", frame);
        const std::string made = fileBytes(frames + picture);
        const std::string path = folder + "/" + shot.file;
        if (status != 0 || made.empty() ||
            program.stderrText().find("differs") != std::string::npos) {
            std::fprintf(stderr, "take_screenshots: the replay of %s failed (%d): %s", shot.file,
                         status, program.stderrText().c_str());
            ++failures;
        } else if (check) {
            const bool same = sameAsCheckedIn(frames + picture, path);
            failures += same ? 0 : 1;
            std::printf("%s: %s\n", path.c_str(), same ? "as the script makes it" : "differs");
        } else if (!(std::ofstream(path, std::ios::binary) << made)) {
            std::fprintf(stderr, "take_screenshots: could not save %s\n", path.c_str());
            ++failures;
        } else {
            std::printf("%s: %s (frame %lld)\n", path.c_str(), shot.what, frame);
        }
    }
    ProgramUnderTest::run("rm -rf '" + std::string(work) + "'");
    return failures == 0 ? 0 : 1;
}
