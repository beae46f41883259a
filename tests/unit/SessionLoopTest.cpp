// The session's loop in-process, on a platform and an application of the test's: which idle
// function it keeps registered, when it asks for a redisplay or leaves the main loop, what reaches
// the application and the recorder, and where each frame's microseconds come from.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/DemoSession.h"
#include "app/GlutBinding.h"
#include "session/FrameClock.h"
#include "session/FramePictures.h"
#include "session/InputEvent.h"
#include "session/PlaybackControl.h"
#include "session/SessionApplication.h"
#include "session/SessionLoop.h"
#include "session/SessionPlatform.h"
#include "session/SessionRecorder.h"
#include "session/SessionReplay.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using Mode = SessionLoop::Mode;

// GLUT as the loop sees it: what is registered and asked for.
class FakePlatform : public SessionPlatform {
public:
    void setIdleFunction(bool registered) override { idleRegistered = registered; }
    void leaveMainLoop() override { ++leaves; }
    void postRedisplay() override { redisplayPending = true; }
    void reshapeWindow(int, int) override {}
    void overrideModifiers(int) override {}
    void endModifierOverride() override {}

    bool idleRegistered = false;
    bool redisplayPending = false;
    int leaves = 0;
};

// A clock that reads 1000, 2000, 3000, ... microseconds in turn.
class CountingClock : public FrameClock {
public:
    unsigned int frameMicros() override { return 1000 * ++readings; }
    unsigned int readings = 0;
};

// An application that keeps what it gets: 'i' pauses and resumes it, and 's' steps inside its
// handler on the time source the session handed it, as the framework's do.
class FakeApplication : public SessionApplication {
public:
    void deliverInput(const InputEvent& event) override {
        keys += char(event.values[0]);
        if (event.kind != InputEvent::Kind::Key)
            return;
        if (event.values[0] == 'i')
            isPaused = !isPaused;
        if (event.values[0] == 's') {
            setFrameMicros(timeSource->frameMicros());
            stepAndRender();
        }
    }
    void setFrameMicros(unsigned int micros) override { frameMicros = micros; }
    void stepAndRender() override {
        steps.push_back(frameMicros);
        drawnSteps += drawsFrames ? 'D' : '.';
    }
    void drawWithoutStep() override { ++draws; }
    bool paused() const override { return isPaused; }
    const btDynamicsWorld* world() const override { return nullptr; }
    int windowWidth() const override { return 640; }
    int windowHeight() const override { return 480; }
    void resize(int, int) override {}
    void setDrawsFrames(bool draws) override { drawsFrames = draws; }
    FrameClock& liveClock() override { return clock; }
    void useTimeSource(FrameClock& source) override { timeSource = &source; }
    // F8 (GLUT's special key 8) shows the status line.
    bool showsOverlaysOnly(const InputEvent& event) const override {
        return event.kind == InputEvent::Kind::Special && event.values[0] == 8;
    }
    void showPlayback(const std::string& text) override { playback = text; }

    bool isPaused = false;
    unsigned int frameMicros = 0;
    std::vector<unsigned int> steps;  // the microseconds each step was handed
    int draws = 0;
    std::string keys;  // the keys delivered
    bool drawsFrames = true;
    std::string drawnSteps;  // per step: 'D' drawn, '.' not
    std::string playback;    // the status line's playback part
    CountingClock clock;
    FrameClock* timeSource = nullptr;
};

InputEvent key(char pressed) {
    InputEvent event;
    event.values[0] = pressed;
    return event;
}

RecordLine line(RecordLine::Type type, long long frame, unsigned int micros = 0) {
    RecordLine made;
    made.type = type;
    made.frame = frame;
    made.micros = micros;
    return made;
}

// A whole recording: a step of 7000 us, a frame drawn, a step of 8000 us, the end.
Recording fourFrames() {
    Recording recording;
    recording.file = "r.txt";
    recording.lines = {line(RecordLine::Type::Step, 0, 7000), line(RecordLine::Type::Draw, 1),
                       line(RecordLine::Type::Step, 1, 8000), line(RecordLine::Type::End, 2)};
    recording.lineNumbers = {4, 5, 6, 7};
    return recording;
}

// The first word of every line of a recording after its header.
std::string recordedKinds(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "r");
    std::string kinds;
    char text[256];
    for (int number = 1; in != nullptr && std::fgets(text, sizeof text, in) != nullptr; ++number) {
        if (number <= 3)
            continue;
        std::istringstream words(text);
        std::string word;
        words >> word;
        kinds += (kinds.empty() ? "" : " ") + word;
    }
    if (in != nullptr)
        std::fclose(in);
    return kinds;
}

// One session of the loop: started in `mode` (Recording is a live session with a recorder; a
// replay ended or checked has played its whole recording), perhaps with its window closed, then
// a live key 'x' and the callbacks that GLUT would make next: the display callback when a
// redisplay was asked for, and the idle function when one is registered.
struct Session {
    Session(bool pacing, bool paused, Mode mode, bool check, bool close)
        : recorder(application, recorderClock, folder.path() + "/s.txt"),
          replay(fourFrames(), application, platform) {
        application.isPaused = paused;
        SessionLoop::Options options;
        options.pacing = pacing;
        options.check = check;
        if (mode == Mode::Recording)
            options.recorder = &recorder;
        else if (mode != Mode::Live)
            options.replay = &replay;
        loop = std::make_unique<SessionLoop>(application, platform, options);
        loop->start();
        if (mode == Mode::ReplayEnded || check) {
            for (int frame = 0; frame < 10 && loop->mode() == Mode::Replaying && !loop->over();
                 ++frame)
                loop->idle();
        }
        if (close)
            loop->closed();
        stepsBefore = application.steps.size();
        drawsBefore = application.draws;
        platform.redisplayPending = false;
        loop->input(key('x'));
        redisplayAfterKey = platform.redisplayPending;
        if (!close) {
            if (platform.redisplayPending)
                loop->display();
            if (platform.idleRegistered)
                loop->idle();
        }
        loop->finish();
    }

    // What the callbacks after the key did: "step", "draw", both or nothing.
    std::string framesAfterKey() const {
        std::string what;
        for (int i = drawsBefore; i < application.draws; ++i)
            what += what.empty() ? "draw" : " draw";
        for (size_t i = stepsBefore; i < application.steps.size(); ++i)
            what += what.empty() ? "step" : " step";
        return what;
    }

    TemporaryFolder folder;
    FakePlatform platform;
    FakeApplication application;
    CountingClock recorderClock;
    SessionRecorder recorder;
    SessionReplay replay;
    std::unique_ptr<SessionLoop> loop;
    size_t stepsBefore = 0;
    int drawsBefore = 0;
    bool redisplayAfterKey = false;
};

const char* nameOf(Mode mode, bool check) {
    if (check)
        return "checked replay, over";
    switch (mode) {
        case Mode::Live:
            return "live";
        case Mode::Recording:
            return "recording";
        case Mode::Replaying:
            return "replaying";
        case Mode::ReplayEnded:
            return "replay ended";
    }
    return "?";
}

TEST(SessionLoop, TheIdleFunctionTheRedisplaysAndTheEndFollowTheSessionsState) {
    struct Case {
        bool pacing;
        bool paused;
        Mode mode;
        bool check;
        bool closed;
        // What the loop does from then on.
        bool idleRegistered;
        bool redisplayAfterKey;
        const char* framesAfterKey;
        bool keyDelivered;
        int leaves;
        int status;
    };
    const bool paced = true, unpaced = false, running = false, paused = true, open = false,
               closed = true, checked = true, unchecked = false;
    const Case cases[] = {
        // Live: paced, a paused world has no idle function and redraws after each event.
        {paced, running, Mode::Live, unchecked, open, true, false, "step", true, 0, 0},
        {paced, paused, Mode::Live, unchecked, open, false, true, "draw", true, 0, 0},
        {unpaced, running, Mode::Live, unchecked, open, true, false, "step", true, 0, 0},
        {unpaced, paused, Mode::Live, unchecked, open, true, false, "draw", true, 0, 0},
        {paced, running, Mode::Recording, unchecked, open, true, false, "step", true, 0, 0},
        {paced, paused, Mode::Recording, unchecked, open, false, true, "draw", true, 0, 0},
        {unpaced, paused, Mode::Recording, unchecked, open, true, false, "draw", true, 0, 0},
        // Replaying: the idle function plays the next recorded frame (a drawn one) whatever the
        // world's state, and live input is held back.
        {paced, running, Mode::Replaying, unchecked, open, true, false, "draw", false, 0, 0},
        {paced, paused, Mode::Replaying, unchecked, open, true, false, "draw", false, 0, 0},
        {unpaced, running, Mode::Replaying, unchecked, open, true, false, "draw", false, 0, 0},
        {unpaced, paused, Mode::Replaying, unchecked, open, true, false, "draw", false, 0, 0},
        // The replay ended: live from there on, by the live rules.
        {paced, running, Mode::ReplayEnded, unchecked, open, true, false, "step", true, 0, 0},
        {paced, paused, Mode::ReplayEnded, unchecked, open, false, true, "draw", true, 0, 0},
        {unpaced, running, Mode::ReplayEnded, unchecked, open, true, false, "step", true, 0, 0},
        {unpaced, paused, Mode::ReplayEnded, unchecked, open, true, false, "draw", true, 0, 0},
        // Checked: the main loop is left with the replay's status, nothing more is played.
        {paced, running, Mode::Replaying, checked, open, true, false, "", false, 2, 0},
        {paced, paused, Mode::Replaying, checked, open, true, false, "", false, 2, 0},
        {unpaced, running, Mode::Replaying, checked, open, true, false, "", false, 2, 0},
        {unpaced, paused, Mode::Replaying, checked, open, true, false, "", false, 2, 0},
        // The window closed: GLUT leaves its loop by itself, and nothing more reaches anyone.
        {paced, running, Mode::Recording, unchecked, closed, true, false, "", false, 0, 0},
        {paced, paused, Mode::Live, unchecked, closed, false, false, "", false, 0, 0},
        {unpaced, paused, Mode::Replaying, unchecked, closed, true, false, "", false, 0, 0},
        {paced, paused, Mode::ReplayEnded, unchecked, closed, false, false, "", false, 0, 0},
        {unpaced, running, Mode::Replaying, checked, closed, true, false, "", false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pacing ? "paced, " : "unpaced, ") +
                     (c.paused ? "paused, " : "running, ") + nameOf(c.mode, c.check) +
                     (c.closed ? ", window closed" : ""));
        Session session(c.pacing, c.paused, c.mode, c.check, c.closed);
        EXPECT_EQ(session.platform.idleRegistered, c.idleRegistered);
        EXPECT_EQ(session.redisplayAfterKey, c.redisplayAfterKey);
        EXPECT_EQ(session.framesAfterKey(), c.framesAfterKey);
        EXPECT_EQ(session.application.keys.find('x') != std::string::npos, c.keyDelivered);
        EXPECT_EQ(session.platform.leaves, c.leaves);
        EXPECT_EQ(session.loop->over(), c.closed || c.check);
        EXPECT_EQ(session.loop->exitStatus(), c.status);
    }
}

// The recorder gets every live event before its handler runs, every frame (the first before the
// main loop), the window's close, and the end; nothing after the close.
TEST(SessionLoop, TheRecorderGetsEveryEventAndFrameOfALiveSessionAndItsClose) {
    struct Case {
        bool paused;
        bool closed;
        const char* recorded;
    };
    const Case cases[] = {
        {false, false, "step key step end"},
        {true, false, "draw key draw end"},
        {false, true, "step close end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paused ? "paused" : "running") + (c.closed ? ", closed" : ""));
        Session session(true, c.paused, Mode::Recording, false, c.closed);
        EXPECT_EQ(recordedKinds(session.folder.path() + "/s.txt"), c.recorded);
    }
}

// Each frame's microseconds come from the session's mode: the live clock, the recorder (which
// reads the live clock), the replay's recorded ones, then the live clock again; one reading a
// frame, handed to the application before it steps. The 's' key's step inside its handler reads
// the same source.
TEST(SessionLoop, EveryStepTakesItsMicrosecondsFromTheModesSourceOnce) {
    struct Case {
        Mode mode;
        std::vector<unsigned int> steps;  // the microseconds of each step, in turn
        unsigned int liveReadings;
        unsigned int recorderReadings;
    };
    const Case cases[] = {
        // the first frame, the key's step, the idle frame
        {Mode::Live, {1000, 2000, 3000}, 3, 0},
        {Mode::Recording, {1000, 2000, 3000}, 0, 3},
        // the replay's 7000 and 8000 us, then live: the key's step and the idle frame
        {Mode::ReplayEnded, {7000, 8000, 1000, 2000}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.mode, false));
        TemporaryFolder folder;
        FakePlatform platform;
        FakeApplication application;
        CountingClock recorderClock;
        SessionRecorder recorder(application, recorderClock, folder.path() + "/s.txt");
        SessionReplay replay(fourFrames(), application, platform);
        SessionLoop::Options options;
        options.pacing = false;
        options.recorder = c.mode == Mode::Recording ? &recorder : nullptr;
        options.replay = c.mode == Mode::ReplayEnded ? &replay : nullptr;
        SessionLoop loop(application, platform, options);
        loop.start();
        while (loop.mode() == Mode::Replaying)
            loop.idle();
        loop.input(key('s'));
        loop.idle();
        EXPECT_EQ(application.steps, c.steps);
        EXPECT_EQ(application.clock.readings, c.liveReadings);
        EXPECT_EQ(recorderClock.readings, c.recorderReadings);
        loop.finish();
        if (c.mode == Mode::Recording) {
            EXPECT_EQ(recordedKinds(folder.path() + "/s.txt"), "step key step step end");
        }
    }
}

// The real stage, paused in a recorded session: 's' steps it inside its handler on the
// recorder's reading, which the recorder writes after the key.
TEST(SessionLoop, TheStagesSingleStepWhilePausedIsRecordedAfterItsKey) {
    TemporaryFolder folder;
    SceneUnderTest scene;
    DemoSession session(scene.stage);
    session.setDrawsFrames(false);
    CountingClock clock;
    SessionRecorder recorder(session, clock, folder.path() + "/s.txt");
    FakePlatform platform;
    SessionLoop::Options options;
    options.pacing = false;
    options.recorder = &recorder;
    SessionLoop loop(session, platform, options);
    scene.stage.idle = true;
    loop.start();
    loop.input(key('s'));
    loop.finish();
    EXPECT_EQ(clock.readings, 1u);
    EXPECT_EQ(scene.stage.frameMicros, 1000u);
    EXPECT_EQ(recordedKinds(folder.path() + "/s.txt"), "draw key check step end");
}

// The application of a replay with --frames: it keeps the pictures it was asked for, each with
// the frame it came from (steps and draws so far), and fails to write those it is told to.
class PicturingApplication : public FakeApplication {
public:
    void pictureNextFrame(const std::string& path) override { asked = path; }
    void stepAndRender() override {
        FakeApplication::stepAndRender();
        took();
    }
    void drawWithoutStep() override {
        FakeApplication::drawWithoutStep();
        took();
    }
    int framePicturesNotWritten() const override { return notWritten; }
    void setReplaying(bool on) override { replaying.push_back(on); }

    void took() {
        if (!asked.empty()) {
            pictures.push_back(asked + " after " + std::to_string(steps.size()) + "+" +
                               std::to_string(draws));
            notWritten += failing;
        }
        asked.clear();
    }
    std::string asked;
    std::vector<std::string> pictures;
    int failing = 0;
    int notWritten = 0;
    std::vector<bool> replaying;
};

TEST(SessionLoop, AReplayWithFramesPicturesEveryNthFrameAndEndsWithIt) {
    // Steps and draws: frames 0 (step), 1 (draw), 2 (step), then the end.
    const struct {
        long long every;
        bool check;
        int failing;
        std::vector<std::string> pictures;
        int status;
    } cases[] = {
        {1,
         false,
         0,
         {"d/frame-000000.png after 1+0", "d/frame-000001.png after 1+1",
          "d/frame-000002.png after 2+1"},
         0},
        {2, false, 0, {"d/frame-000000.png after 1+0", "d/frame-000002.png after 2+1"}, 0},
        {2, true, 0, {"d/frame-000000.png after 1+0", "d/frame-000002.png after 2+1"}, 0},
        {3, false, 0, {"d/frame-000000.png after 1+0"}, 0},
        {2, false, 1, {"d/frame-000000.png after 1+0", "d/frame-000002.png after 2+1"}, 1},
        {2, true, 1, {"d/frame-000000.png after 1+0", "d/frame-000002.png after 2+1"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("every " + std::to_string(c.every) + (c.check ? ", checked" : "") +
                     (c.failing ? ", failing" : ""));
        PicturingApplication application;
        application.failing = c.failing;
        FakePlatform platform;
        SessionReplay replay(fourFrames(), application, platform);
        const FramePictures frames{"d", c.every};
        SessionLoop::Options options;
        options.pacing = false;
        options.replay = &replay;
        options.check = c.check;
        options.frames = &frames;
        SessionLoop loop(application, platform, options);
        loop.start();
        for (int i = 0; i < 10 && !loop.over(); ++i)
            loop.idle();
        EXPECT_TRUE(loop.over()) << "the session ends with the replay";
        EXPECT_EQ(platform.leaves, 1);
        EXPECT_EQ(loop.exitStatus(), c.status);
        EXPECT_EQ(application.pictures, c.pictures);
        EXPECT_EQ(application.replaying, std::vector<bool>{true}) << "told once, as it began";
    }
}

TEST(SessionLoop, TheApplicationIsToldWhetherAReplayPlays) {
    PicturingApplication application;
    FakePlatform platform;
    SessionReplay replay(fourFrames(), application, platform);
    SessionLoop::Options options;
    options.pacing = false;
    options.replay = &replay;
    SessionLoop loop(application, platform, options);
    loop.start();
    for (int i = 0; i < 10 && loop.replaying(); ++i)
        loop.idle();
    EXPECT_EQ(application.replaying, (std::vector<bool>{true, false}))
        << "replaying, then live once it has ended";
    EXPECT_TRUE(application.pictures.empty());
}

// A replay in a window with its playback driven by live keys: every recorded frame is played
// once, in order, with its recorded microseconds; the frames before --from and those that a
// jump or a fast speed passes are stepped without drawing; the playback's keys reach neither
// the application nor the world, the status line's F8 does, and any other live key neither.
TEST(SessionLoop, APlaybackChangesWhichFramesAreDrawnNeverWhatIsPlayed) {
    Recording recording;
    recording.file = "r.txt";
    std::vector<unsigned int> recorded;
    for (int frame = 0; frame < 20; ++frame) {
        recording.lines.push_back(line(RecordLine::Type::Step, frame, 100 + unsigned(frame)));
        recorded.push_back(100 + unsigned(frame));
    }
    recording.lines.push_back(line(RecordLine::Type::End, 20));
    for (size_t i = 0; i < recording.lines.size(); ++i)
        recording.lineNumbers.push_back(int(i) + 4);
    InputEvent f8;
    f8.kind = InputEvent::Kind::Special;
    f8.values[0] = 8;

    struct Case {
        const char* what;
        long long from;
        std::vector<std::pair<long long, std::string>> keys;  // by the frames played before them
        std::string drawn;
    };
    const Case cases[] = {
        {"as fast as it goes, every frame drawn", 0, {}, "DDDDDDDDDDDDDDDDDDDD"},
        {"from frame 5", 5, {}, ".....DDDDDDDDDDDDDDD"},
        {"from the last frame", 20, {}, "...................."},
        // The first frame is played as the loop starts, before any key.
        {"at 8 the steps between the shown ones undrawn", 0, {{0, "-"}}, "D.......D.......D..."},
        {"at 1/4 and 1 each step drawn", 0, {{0, "------"}, {4, "++"}}, "DDDDDDDDDDDDDDDDDDDD"},
        {"paused, three single steps, resumed",
         0,
         {{3, "i"}, {3, "sss"}, {6, "i"}},
         "DDDDDDDDDDDDDDDDDDDD"},
        {"a jump forward past the end", 0, {{2, "]"}}, "DD.................."},
        {"a jump while paused", 0, {{2, "i"}, {2, "]"}}, "DD.................."},
        {"live keys that are no playback's", 3, {{1, "eq=["}, {8, "x"}}, "...DDDDDDDDDDDDDDDDD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform platform;
        FakeApplication application;
        SessionReplay replay(recording, application, platform);
        PlaybackControl playback(20, c.from, false);
        SessionLoop::Options options;
        options.pacing = false;
        options.replay = &replay;
        options.playback = &playback;
        SessionLoop loop(application, platform, options);
        loop.start();
        size_t pressed = 0;
        while (loop.mode() == Mode::Replaying && !loop.over()) {
            if (pressed < c.keys.size() && c.keys[pressed].first <= replay.framesPlayed()) {
                for (const char k : c.keys[pressed++].second) {
                    // 'q' ends the session: the case with it sends it last.
                    if (k != 'q')
                        loop.input(key(k));
                }
                loop.input(f8);
            } else if (platform.idleRegistered) {
                loop.idle();
            } else {
                break;
            }
        }
        EXPECT_EQ(application.steps, recorded) << "the recorded microseconds, each once";
        EXPECT_EQ(application.drawnSteps, c.drawn);
        EXPECT_EQ(application.keys, std::string(c.keys.size(), char(8)))
            << "a live key besides F8 reached the application";
        EXPECT_TRUE(application.drawsFrames) << "the frames after the replay are drawn";
        EXPECT_EQ(application.playback, "") << "the status line's part stays after the replay";
        EXPECT_TRUE(replay.finished());
    }
}

// The status line's part says where the replay is as each frame is drawn.
TEST(SessionLoop, ThePlaybacksStatusSaysTheFrameBeingDrawn) {
    FakePlatform platform;
    FakeApplication application;
    SessionReplay replay(fourFrames(), application, platform);
    PlaybackControl playback(2, 0, false);
    SessionLoop::Options options;
    options.pacing = false;
    options.replay = &replay;
    options.playback = &playback;
    SessionLoop loop(application, platform, options);
    loop.start();  // the first step
    EXPECT_EQ(application.playback, "replay frame 1 of 2  speed fastest");
    loop.input(key('i'));
    EXPECT_EQ(application.playback, "replay frame 1 of 2  speed fastest, paused");
    EXPECT_FALSE(platform.idleRegistered) << "a held playback needs no idle function";
    loop.input(key('s'));
    EXPECT_TRUE(platform.idleRegistered);
    loop.idle();  // the frame drawn without a step
    EXPECT_EQ(application.playback, "replay frame 1 of 2  speed fastest, paused");
    loop.idle();  // the second step
    EXPECT_EQ(application.playback, "replay frame 2 of 2  speed fastest, paused");
    EXPECT_EQ(application.steps, (std::vector<unsigned int>{7000, 8000}));
}

}  // namespace
