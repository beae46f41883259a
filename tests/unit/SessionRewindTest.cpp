// Going back in a session, in-process with the real stage and the program's loop, recorder and
// rebuild: a live jump back then another course keeps (and saves) a session that a fresh stage
// replays to the same world and the same settings; a replay gone back in one process ends where
// playing it through does; nothing is drawn while a jump plays; the kept session stops at its
// limit and says so once; a save on a full disk leaves no file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <LinearMath/btIDebugDraw.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/DemoSession.h"
#include "app/GlutBinding.h"
#include "app/GlutSession.h"
#include "app/InputCodes.h"
#include "scene/StageHolder.h"
#include "session/FileReplacement.h"
#include "session/HeadlessReplay.h"
#include "session/KeptSession.h"
#include "session/PanelControls.h"
#include "session/RecordingFormat.h"
#include "session/SessionKeys.h"
#include "session/SessionLoop.h"
#include "session/SessionRecorder.h"
#include "session/SessionReplay.h"
#include "session/SessionRewind.h"
#include "session/WorldChecksum.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TemporaryFolder.h"

extern bool gDisableDeactivation;

namespace {

using Kind = InputEvent::Kind;
using Events = std::multimap<int, InputEvent>;

InputEvent made(Kind kind, std::vector<int> values, int modifiers = 0, float setting = 0) {
    InputEvent event;
    event.kind = kind;
    for (size_t i = 0; i < values.size(); ++i)
        event.values[i] = values[i];
    event.modifiers = modifiers;
    event.setting = setting;
    return event;
}
InputEvent key(unsigned char code, int modifiers = 0) {
    return made(Kind::Key, {code, 0, 0}, modifiers);
}
InputEvent keyUp(unsigned char code) {
    return made(Kind::KeyUp, {code, 0, 0});
}
InputEvent released(int special) {
    return made(Kind::SpecialUp, {special, 0, 0});
}
InputEvent setting(int control, float value) {
    return made(Kind::Setting, {control, 0, 0}, 0, value);
}

// Frame lengths of 12 to 20 ms in turn.
class UnevenClock : public FrameClock {
public:
    unsigned int frameMicros() override { return 12000 + (readings++ % 5) * 2000; }

private:
    unsigned int readings = 0;
};

// The program's application, as the loop sees it, without a GL context: frames step and place
// the camera and are counted as drawn while drawing is on, as the program would draw them.
class CountingSession : public SessionApplication {
public:
    explicit CountingSession(DemoSession& inner) : inner(inner) { inner.setDrawsFrames(false); }
    void deliverInput(const InputEvent& event) override { inner.deliverInput(event); }
    void setFrameMicros(unsigned int micros) override { inner.setFrameMicros(micros); }
    void stepAndRender() override {
        drawn += draws;
        inner.stepAndRender();
    }
    void drawWithoutStep() override {
        drawn += draws;
        inner.drawWithoutStep();
    }
    bool paused() const override { return inner.paused(); }
    const btDynamicsWorld* world() const override { return inner.world(); }
    int windowWidth() const override { return inner.windowWidth(); }
    int windowHeight() const override { return inner.windowHeight(); }
    void resize(int width, int height) override { inner.resize(width, height); }
    void setDrawsFrames(bool on) override { draws = on; }
    bool drawing() const override { return draws; }
    FrameClock& liveClock() override { return inner.liveClock(); }
    void useTimeSource(FrameClock& source) override { inner.useTimeSource(source); }
    const AnimationSet* animationsInUse() const override { return inner.animationsInUse(); }
    void useAnimations(const AnimationSet* set) override { inner.useAnimations(set); }
    void showNotice(const std::string& text) override { notices.push_back(text); }
    bool rebuild() override { return inner.rebuild(); }

    int drawn = 0;
    std::vector<std::string> notices;

private:
    DemoSession& inner;
    bool draws = true;
};

// The program's stage, session and loop, live (recording into `kept`, and into `file` when one is
// named) or replaying `recording`.
struct Program {
    explicit Program(size_t keptBytes = KeptSession::kMostBytes, const std::string& file = "")
        : kept(keptBytes), recorder(counting, clock, file, &kept) {
        session.setRebuild([this] { return &stages.rebuild(); });
        options.pacing = false;
        options.recorder = &recorder;
        loop = std::make_unique<SessionLoop>(counting, glutPlatform(), options);
    }
    // A replay in a window (`check`: ending with it; without, it goes on live, kept).
    explicit Program(Recording recording, bool check = true)
        : recorder(counting, clock, "", &kept) {
        session.setRebuild([this] { return &stages.rebuild(); });
        replay = std::make_unique<SessionReplay>(std::move(recording), counting, glutPlatform());
        options.pacing = false;
        options.replay = replay.get();
        options.recorder = &recorder;
        options.check = check;
        loop = std::make_unique<SessionLoop>(counting, glutPlatform(), options);
    }

    // Runs `frames` frames of the loop, the events of each frame (counted from this call) before
    // it.
    void run(int frames, const Events& events = {}) {
        for (int frame = 0; frame < frames && !loop->over(); ++frame) {
            auto [first, last] = events.equal_range(frame);
            for (auto it = first; it != last; ++it) {
                glut_session::setOfflineModifiers(it->second.modifiers);
                loop->input(it->second);
                glut_session::setOfflineModifiers(0);
            }
            ++framesRun;
            if (!started) {
                started = true;
                loop->start();
            } else {
                loop->idle();
            }
        }
    }
    void press(InputEvent event) {
        loop->input(event);
        event.kind = event.kind == Kind::Key ? Kind::KeyUp : Kind::SpecialUp;
        loop->input(event);
    }

    RagdollStage& stage() { return stages.stage(); }

    StageHolder stages{StageHolder::Start{}};
    DemoSession session{stages.stage()};
    CountingSession counting{session};
    UnevenClock clock;
    KeptSession kept;
    SessionRecorder recorder;
    std::unique_ptr<SessionReplay> replay;
    SessionLoop::Options options;
    std::unique_ptr<SessionLoop> loop;
    bool started = false;
    int framesRun = 0;
};

// Everything of the stage that a jump back must take from the replay and nothing else: the
// world's checksum and its settings, the roster, the animations, the camera, the overlays, the
// panel and the library's switch of the debug mode.
std::string settingsOf(RagdollStage& stage) {
    std::ostringstream text;
    btDynamicsWorld& world = *stage.dynamicsWorld;
    text << std::hex << worldChecksum(world) << std::dec << " gravity " << world.getGravity().y()
         << " iterations " << world.getSolverInfo().m_numIterations << " slow "
         << stage.overlays.slowMotion.scaled(16000) << " shadows " << stage.shadowsEnabled
         << " debug " << stage.debugKeys().getDebugMode() << " nodeactivation "
         << gDisableDeactivation << " paused " << stage.idle << " figures " << stage.ragdolls.size()
         << " active " << stage.activeRagdoll << " spawns " << stage.waitingSpawns << " animations "
         << (stage.animationsInUse() != nullptr) << " camera " << stage.camera().getViewDistance()
         << " " << stage.camera().getAzimuth() << " " << stage.camera().getElevation() << " yaw "
         << stage.yawOffset << " headache " << stage.headacheMode << " panel "
         << stage.workbench.shown() << " targetpose " << stage.showTargetPose << " status "
         << stage.overlays.statusShown << " help " << stage.overlays.helpPage << " inspector "
         << stage.overlays.inspectorPage << " size " << stage.camera().getScreenWidth() << "x"
         << stage.camera().getScreenHeight();
    return text.str();
}

// A course that changes every setting a jump back could leave behind.
Events settingsCourse() {
    return {
        {0, made(Kind::Reshape, {640, 480})},
        {5, released(input::kKeyF1 + 4)},  // walk
        {20, key('e')},
        {30, made(Kind::SpecialUp, {input::kKeyEnd, 0, 0})},
        {40, setting(panel_control::Gravity, -12.5f)},
        {45, setting(panel_control::Iterations, 3)},
        {50, released(input::kKeyF10)},  // slow motion
        {55, key('g')},                  // shadows
        {60, key('d')},                  // no deactivation
        {65, key('z')},                  // zoom
        {70, made(Kind::SpecialUp, {input::kKeyHome, 0, 0})},
        {75, released(input::kKeyF11)},  // the panel
        {76, released(input::kKeyF8)},
        {77, released(input::kKeyF9)},
        {80, made(Kind::Special, {input::kKeyRight, 0, 0}, input::kShift)},
        {90, made(Kind::Mouse, {input::kRightButton, input::kPressed, 400, 150})},
        {90, made(Kind::Mouse, {input::kRightButton, 1, 400, 150})},
        {100, made(Kind::Button, {panel_control::TargetPose, 0, 0})},
    };
}

// Another course: other keys, a shot from elsewhere.
Events otherCourse() {
    return {
        {3, released(input::kKeyF1 + 2)},  // jump
        {10, made(Kind::Mouse, {input::kRightButton, input::kPressed, 200, 300})},
        {10, made(Kind::Mouse, {input::kRightButton, 1, 200, 300})},
        {15, key('x')},
        {30, key('i')},
        {32, key('s')},
        {40, key('i')},
    };
}

// Replays `text` into a fresh program; its exit status and, in `settings`, its stage at the end.
int replayed(const std::string& text, std::string& settings) {
    Recording recording;
    std::string error;
    EXPECT_TRUE(recording_format::parse(text, "saved.txt", recording, error)) << error;
    Program fresh(std::move(recording));
    fresh.run(1000000);
    settings = settingsOf(fresh.stage());
    return fresh.loop->exitStatus();
}

TEST(SessionRewind, ALiveJumpBackThenAnotherCourseKeepsThatCourseAndItsSettings) {
    struct Case {
        const char* what;
        int before;  // frames of the settings course before the jump
        unsigned char jumpKey;
        long long expectedFrame;  // where the jump lands
        bool pausedAtJump;
    };
    const Case cases[] = {
        {"10 s back, to the middle of the course", 900, session_keys::kBack, 300, false},
        {"10 s back from before 10 s: the start", 400, session_keys::kBack, 0, false},
        {"to the start, with every setting changed", 300, session_keys::kToStart, 0, false},
        {"10 s back while paused", 900, session_keys::kBack, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program live;
        live.run(c.before, settingsCourse());
        if (c.pausedAtJump)
            live.press(key('i'));
        ASSERT_EQ(live.recorder.frames(), c.before);
        const int drawnBefore = live.counting.drawn;
        const int framesBefore = live.framesRun;
        live.press(key(c.jumpKey, c.jumpKey == '{' ? input::kShift : 0));
        EXPECT_EQ(live.recorder.frames(), c.expectedFrame);
        ASSERT_FALSE(live.counting.notices.empty());
        EXPECT_EQ(live.counting.notices.back().rfind(
                      "back to frame " + std::to_string(c.expectedFrame) + " in ", 0),
                  0u)
            << live.counting.notices.back();
        // The library's switch of the debug mode is the program's, not the stage's: it follows
        // the rebuilt stage's mode.
        EXPECT_EQ(gDisableDeactivation, (live.stage().debugKeys().getDebugMode() &
                                         btIDebugDraw::DBG_NoDeactivation) != 0);
        live.run(120, otherCourse());
        EXPECT_EQ(live.counting.drawn - drawnBefore, live.framesRun - framesBefore)
            << "the jump drew frames";

        const std::string kept = live.recorder.savedText();
        EXPECT_EQ(
            kept.find("\nkey " + std::to_string(c.before) + " " + std::to_string(int(c.jumpKey))),
            std::string::npos)
            << "the jump's key is recorded";
        std::string settings;
        EXPECT_EQ(replayed(kept, settings), 0) << "the saved course does not replay";
        EXPECT_EQ(settings, settingsOf(live.stage()));
    }
}

TEST(SessionRewind, AHeldSessionKeyActsOnceAndAMarkIsRecordedWhereItActed) {
    Program live;
    live.run(700);
    // The server's auto-repeat: presses without a release between them.
    live.loop->input(key('['));
    live.run(10);
    live.loop->input(key('['));
    live.loop->input(key('['));
    EXPECT_EQ(live.recorder.frames(), 110) << "a repeat of '[' went back again";
    live.loop->input(keyUp('['));
    live.loop->recordMark("picture");
    EXPECT_NE(live.recorder.savedText().find("\nmark 110 picture\nend 110 "), std::string::npos)
        << live.recorder.savedText().substr(live.recorder.savedText().size() - 200);
    // '{' released as '[' (SHIFT let go first) is released all the same.
    live.run(10);
    live.loop->input(key('{', input::kShift));
    live.loop->input(keyUp('['));
    live.run(10);
    live.press(key('{', input::kShift));
    EXPECT_EQ(live.recorder.frames(), 0) << "the second '{' was taken for a repeat";
}

TEST(SessionRewind, AReplayGoneBackInOneProcessEndsAsPlayedThroughAndAsAFreshOne) {
    Program live;
    live.run(700, settingsCourse());
    live.run(200, otherCourse());
    const std::string text = live.recorder.savedText();

    std::string throughSettings;
    ASSERT_EQ(replayed(text, throughSettings), 0);
    Recording recording;
    std::string error;
    ASSERT_TRUE(recording_format::parse(text, "saved.txt", recording, error)) << error;
    Program replay(std::move(recording));
    // Back at several frames, each time the world built anew and replayed to it, then on.
    for (long long at : {650, 100, 880}) {
        SCOPED_TRACE(at);
        while (replay.replay->framesPlayed() < at && !replay.loop->over())
            replay.run(1);
        ASSERT_FALSE(replay.loop->over()) << replay.replay->summary();
        const int drawn = replay.counting.drawn;
        replay.press(key('['));
        EXPECT_EQ(replay.replay->framesPlayed(), std::max(0LL, at - 600));
        EXPECT_EQ(replay.counting.drawn, drawn) << "the jump drew frames";
    }
    replay.press(key('{', input::kShift));
    EXPECT_EQ(replay.replay->framesPlayed(), 0);
    replay.run(1000000);
    EXPECT_EQ(replay.loop->exitStatus(), 0) << replay.replay->summary();
    EXPECT_EQ(settingsOf(replay.stage()), throughSettings);
    EXPECT_EQ(settingsOf(replay.stage()), settingsOf(live.stage()));
}

TEST(SessionRewind, AReplayThatGoesOnLiveIsKeptFromItsRecordsOn) {
    Program first;
    first.run(700, settingsCourse());
    std::string text = first.recorder.savedText();
    // Whole, and cut off right after a check, which the replay compares without its frame.
    const std::string cut = text.substr(0, text.find("\nstep 660 ") + 1);
    for (const std::string& recorded : {text, cut}) {
        SCOPED_TRACE(recorded.substr(recorded.size() - 40));
        Recording recording;
        std::string error;
        ASSERT_TRUE(recording_format::parse(recorded, "first.txt", recording, error)) << error;
        Program replay(std::move(recording), false);
        // The window's own size, held back while the replay plays: the live session takes it.
        replay.loop->input(made(Kind::Reshape, {500, 400}));
        while (replay.loop->mode() == SessionLoop::Mode::Replaying && !replay.loop->over())
            replay.run(1);
        ASSERT_EQ(replay.loop->mode(), SessionLoop::Mode::Recording) << "it did not go on live";
        ASSERT_EQ(replay.recorder.frames(), replay.replay->framesPlayed());
        replay.run(100, otherCourse());
        std::string settings;
        EXPECT_EQ(replayed(replay.recorder.savedText(), settings), 0);
        EXPECT_EQ(settings, settingsOf(replay.stage()));
        EXPECT_NE(settings.find("size 500x400"), std::string::npos) << settings;
        replay.press(key('['));
        replay.run(50, otherCourse());
        EXPECT_EQ(replayed(replay.recorder.savedText(), settings), 0);
        EXPECT_EQ(settings, settingsOf(replay.stage()));
    }
}

TEST(SessionRewind, ARecordingFileAfterAJumpHoldsTheCourseTaken) {
    TemporaryFolder folder;
    const std::string file = folder.path() + "/session.txt";
    {
        Program live(KeptSession::kMostBytes, file);
        live.run(800, settingsCourse());
        live.press(key('['));
        live.run(100, otherCourse());
        live.loop->finish();
        std::string settings;
        EXPECT_EQ(replayed(fileBytes(file), settings), 0);
        EXPECT_EQ(settings, settingsOf(live.stage()));
        EXPECT_EQ(fileBytes(file).find("\nstep 299 "), fileBytes(file).rfind("\nstep 299 "))
            << "the frames dropped by the jump are still in the file";
    }
}

TEST(SessionRewind, TheKeptSessionStopsAtItsLimitSaysSoOnceAndKeepsAgainAfterAJump) {
    Program live(3 * 1024);
    testing::internal::CaptureStderr();
    live.run(900, settingsCourse());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(live.kept.keeping());
    const long long keptFrames = live.kept.frames();
    EXPECT_GT(keptFrames, 100);
    EXPECT_LT(keptFrames, 300);
    EXPECT_LE(live.kept.bytes(), 3u * 1024);
    EXPECT_EQ(said, "joint6dof: the session is kept up to frame " + std::to_string(keptFrames) +
                        ", the most it keeps (3 KiB): the frames after it are not kept, and a "
                        "save writes it up to that frame\n");
    // Saved as far as it was kept: a recording cut off there, which agrees as far as it goes.
    std::string settings;
    EXPECT_EQ(replayed(live.recorder.savedText(), settings), 2);
    // 10 s back lies beyond what is kept: refused, nothing changes.
    testing::internal::CaptureStderr();
    live.press(key('['));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "cannot go back to frame 300: the session is kept up to frame " +
                  std::to_string(keptFrames) + " only"),
              std::string::npos);
    EXPECT_EQ(live.recorder.frames(), 900);
    // To the start: kept again from there on.
    live.press(key('{', input::kShift));
    EXPECT_TRUE(live.kept.keeping());
    live.run(100, otherCourse());
    EXPECT_EQ(replayed(live.recorder.savedText(), settings), 0);
}

TEST(SessionRewind, ASaveOnAFullDiskIsSaidAndLeavesNoFileAndTheSessionGoesOn) {
    TemporaryFolder folder;
    SmallDisk disk(folder.path() + "/disk");
    if (!disk.mounted)
        GTEST_SKIP() << "mounting a small tmpfs needs root (CAP_SYS_ADMIN)";
    Program live;
    live.run(2000, settingsCourse());
    ASSERT_GT(live.kept.bytes(), 24u * 1024);
    fillDisk(disk.path, 12 * 1024);
    const std::string before = listFolder(disk.path);
    ASSERT_EQ(::chdir(disk.path.c_str()), 0);
    testing::internal::CaptureStderr();
    live.press(made(Kind::Special, {session_keys::kSave, 0, 0}));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(listFolder(disk.path), before) << "a partial file was left";
    EXPECT_NE(said.find(": No space left on device; the program goes on\n"), std::string::npos)
        << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "said more than once: " << said;
    // With room again, the next save writes the whole session, the first save's mark in it.
    ::unlink((disk.path + "/filler").c_str());
    live.run(30);
    live.press(made(Kind::Special, {session_keys::kSave, 0, 0}));
    ASSERT_EQ(::chdir(folder.path().c_str()), 0);
    std::string saved;
    for (const std::string& name : {listFolder(disk.path)})
        saved = name.substr(0, name.find('\n'));
    ASSERT_EQ(saved.rfind("joint6dof-session-", 0), 0u) << saved;
    const std::string text = fileBytes(disk.path + "/" + saved);
    EXPECT_NE(text.find("\nmark 2000 save\n"), std::string::npos);
    std::string settings;
    EXPECT_EQ(replayed(text, settings), 0);
    EXPECT_EQ(settings, settingsOf(live.stage()));
}

TEST(SessionRewind, AFileIsReplacedWholeOrNotAtAll) {
    TemporaryFolder folder;
    std::string error;
    ASSERT_TRUE(replaceFile("a.txt", "first", error)) << error;
    ASSERT_TRUE(replaceFile("a.txt", "second", error)) << error;
    EXPECT_EQ(fileBytes("a.txt"), "second");
    EXPECT_EQ(listFolder("."), "a.txt\n");
    EXPECT_FALSE(replaceFile("missing/a.txt", "x", error));
    EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
