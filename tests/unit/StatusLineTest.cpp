// The status line's text: from snapshots as the stage fills them, and from the real scene as the
// keys change it; and the frame meter it reads.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "animation/Animation.h"
#include "app/DemoSession.h"
#include "app/InputCodes.h"
#include "hud/FrameMeter.h"
#include "hud/StatusLine.h"
#include "ragdoll/RagDoll.h"
#include "session/FrameClock.h"
#include "session/PanelControls.h"
#include "tests/support/FigureStates.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// A snapshot of the first figure alone and idle, running at real time at 60 frames a second,
// shots at 40, before any dump; each case changes it and names the lines it must make.
HudSnapshot runningAlone() {
    HudSnapshot snapshot;
    snapshot.shotSpeed = 40;
    snapshot.figureCount = snapshot.activeFigure = 1;
    snapshot.worldSpeed = 1;
    snapshot.frameMilliseconds = 1000.0 / 60;
    snapshot.framesPerSecond = 60;
    return snapshot;
}

// The first line: the pause, the slow motion, the shots' speed, the world's speed and the frames.
struct FirstLineCase {
    const char* name;
    std::function<void(HudSnapshot&)> change;
    const char* first;
};

const FirstLineCase kFirstLines[] = {
    {"running at real time", [](HudSnapshot&) {},
     "running  slow 1    shot 40  world 1.00  16.7 ms 60 fps"},
    {"running at 1/8, shots at 50, slow frames",
     [](HudSnapshot& s) {
         s.slowMotion = "1/8";
         s.shotSpeed = 50;
         s.worldSpeed = 0.125;
         s.frameMilliseconds = 40.04;
         s.framesPerSecond = 24.98;
     },
     "running  slow 1/8  shot 50  world 0.125 40.0 ms 25 fps"},
    {"running at 1/2",
     [](HudSnapshot& s) {
         s.slowMotion = "1/2";
         s.worldSpeed = 0.4996;
     },
     "running  slow 1/2  shot 40  world 0.50  16.7 ms 60 fps"},
    {"paused", [](HudSnapshot& s) { s.paused = true; }, "paused   slow 1    shot 40  world 0"},
    {"paused at 1/8, 's' short of a step",
     [](HudSnapshot& s) {
         s.paused = true;
         s.slowMotion = "1/8";
         s.singleStep = {true, 0, 3.5};
     },
     "paused   slow 1/8  shot 40  world 0     s: no step"},
    {"paused, 's' stepped",
     [](HudSnapshot& s) {
         s.paused = true;
         s.singleStep = {true, 1, 421.7};
     },
     "paused   slow 1    shot 40  world 0     s: step 0.42 ms"},
    {"a step of 's' before running again",
     [](HudSnapshot& s) {
         s.singleStep = {true, 1, 421.7};
     },
     "running  slow 1    shot 40  world 1.00  16.7 ms 60 fps"},
};

class StatusLineFirstLine : public ::testing::TestWithParam<int> {};

TEST_P(StatusLineFirstLine, IsWhatTheSnapshotHolds) {
    const FirstLineCase& c = kFirstLines[GetParam()];
    HudSnapshot snapshot = runningAlone();
    c.change(snapshot);
    EXPECT_EQ(statusLines(snapshot, 0), (std::vector<std::string>{c.first, "figure 1 of 1: idle"}));
}

INSTANTIATE_TEST_SUITE_P(Snapshots, StatusLineFirstLine,
                         ::testing::Range(0, int(std::size(kFirstLines))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return testNameOf(kFirstLines[info.param].name);
                         });

// The second line: the active figure, what it plays and how long its keyframe has waited.
struct FigureCase {
    const char* name;
    int activeFigure, figureCount;
    const char* animation;
    int keyframe, keyframeCount, substeps;
    const char* line;
};

const FigureCase kFigures[] = {
    {"the second of three, idle", 2, 3, "", 0, 0, 0, "figure 2 of 3: idle"},
    {"standing up from the bench, waiting", 1, 1, "stand up", 1, 3, 412,
     "figure 1 of 1: stand up, keyframe 1 of 3, 412 substeps"},
    {"another figure walking", 2, 3, "walk", 6, 6, 0,
     "figure 2 of 3: walk, keyframe 6 of 6, 0 substeps"},
    {"none", 0, 0, "", 0, 0, 0, "no figure"},
};

// The first line as runningAlone() makes it.
constexpr const char* kRunningLine = "running  slow 1    shot 40  world 1.00  16.7 ms 60 fps";

TEST(StatusLineText, TheSecondLineNamesTheActiveFigureAndItsKeyframe) {
    for (const FigureCase& c : kFigures) {
        SCOPED_TRACE(c.name);
        HudSnapshot snapshot = runningAlone();
        snapshot.activeFigure = c.activeFigure;
        snapshot.figureCount = c.figureCount;
        snapshot.animation = c.animation;
        snapshot.keyframe = c.keyframe;
        snapshot.keyframeCount = c.keyframeCount;
        snapshot.keyframeSubsteps = c.substeps;
        EXPECT_EQ(statusLines(snapshot, 0), (std::vector<std::string>{kRunningLine, c.line}));
    }
}

// The third line, for 3 s after the overlays first saw the dump's outcome.
struct DumpCase {
    const char* name;
    DumpOutcome dump;
    double shownSince, wallMicros;
    const char* notice;  // null: no third line
};

const DumpCase kDumpCases[] = {
    {"written 2.9 s ago", {1, true, ""}, 1e6, 3.9e6, "dump written to testFile.bullet"},
    {"failed",
     {2, false, "testFile.bullet: No space left on device"},
     5e6,
     5e6,
     "dump not written: testFile.bullet: No space left on device"},
    {"no world", {1, false, ""}, 0, 1, "dump not written: no world"},
    {"3 s on", {1, false, "gone"}, 1e6, 4e6, nullptr},
    {"before any", {}, -1, 0, nullptr},
};

TEST(StatusLineText, TheDumpsOutcomeIsTheThirdLineForThreeSeconds) {
    for (const DumpCase& c : kDumpCases) {
        SCOPED_TRACE(c.name);
        HudSnapshot snapshot = runningAlone();
        snapshot.lastDump = c.dump;
        snapshot.dumpShownSince = c.shownSince;
        std::vector<std::string> expected{kRunningLine, "figure 1 of 1: idle"};
        if (c.notice != nullptr)
            expected.push_back(c.notice);
        EXPECT_EQ(statusLines(snapshot, c.wallMicros), expected);
    }
}

TEST(StatusLineText, TheAnimationFilesNoticeIsTheLastLineForFiveSeconds) {
    const struct {
        double since, now;
        bool shown;
    } cases[] = {{1e6, 1e6, true}, {1e6, 5.99e6, true}, {1e6, 6e6, false}, {-1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        HudSnapshot snapshot = runningAlone();
        snapshot.notice = "animations.toml read again";
        snapshot.noticeSince = c.since;
        std::vector<std::string> expected{kRunningLine, "figure 1 of 1: idle"};
        if (c.shown)
            expected.push_back(snapshot.notice);
        EXPECT_EQ(statusLines(snapshot, c.now), expected);
    }
}

// While a replay plays in the window, where it is comes third, before the dump's outcome and
// the notice; the stage's snapshot takes it from what the session handed the application.
TEST(StatusLineText, AReplaysFrameAndSpeedComeRightAfterTheFigureLine) {
    HudSnapshot snapshot = runningAlone();
    snapshot.playback = "replay frame 120 of 5000  speed 1/4, paused";
    snapshot.lastDump.written = true;
    snapshot.dumpShownSince = 0;
    snapshot.notice = "animations.toml read again";
    snapshot.noticeSince = 0;
    EXPECT_EQ(statusLines(snapshot, 1e6),
              (std::vector<std::string>{kRunningLine, "figure 1 of 1: idle", snapshot.playback,
                                        "dump written to testFile.bullet", snapshot.notice}));
    SceneUnderTest scene;
    DemoSession session(scene.stage);
    session.showPlayback("replay frame 1 of 2  speed 1");
    EXPECT_EQ(snapshotOf(scene.stage).playback, "replay frame 1 of 2  speed 1");
    session.showPlayback("");
    EXPECT_EQ(statusLines(snapshotOf(scene.stage), 0).size(), 2u);
}

std::string figureLine(RagdollStage& stage) {
    return statusLines(snapshotOf(stage), stage.overlays.nowMicros()).at(1);
}

TEST(StatusLine, TheFigureLineFollowsTheKeyframeAndCountsItsSubsteps) {
    SceneUnderTest scene;
    RagDoll& figure = standingAtSpawn(scene);
    EXPECT_EQ(figureLine(scene.stage), "figure 1 of 1: idle");
    scene.stage.onSpecialKeyUp(input::kKeyF1 + 4, 0, 0);
    // The expected text below is built from Walk, so the key must have started that animation
    // first.
    ASSERT_EQ(figure.activeAnimation(), Walk);
    int keyframe = figure.keyframeIndex, substeps = 0, changes = 0;
    for (int frame = 0; frame < 240; ++frame) {
        scene.step();
        // The test keeps its own count beside the figure's: the step that changes the keyframe
        // sets it to 0, and each later step in the same keyframe adds one. The line therefore
        // reads "0 substeps" right after a change.
        if (figure.keyframeIndex != keyframe) {
            keyframe = figure.keyframeIndex;
            substeps = 0;
            ++changes;
        } else {
            ++substeps;
        }
        // keyframeIndex counts from 0 and the text from 1, so index 0 reads "keyframe 1".
        const std::string expected =
            "figure 1 of 1: walk, keyframe " + std::to_string(keyframe + 1) + " of " +
            std::to_string(Walk->keyframes.size()) + ", " + std::to_string(substeps) + " substeps";
        // The loop stops at the first mismatch, which names the frame where the counts part.
        ASSERT_EQ(figureLine(scene.stage), expected) << "frame " << frame;
    }
    // Without this the loop would also pass for a walk stuck in one keyframe.
    EXPECT_GT(changes, 3) << "the walk goes through its keyframes";
}

TEST(StatusLine, TheFirstLineShowsPauseSlowMotionAndShotSpeedAsTheKeysSetThem) {
    SceneUnderTest scene;
    RagdollStage& stage = scene.stage;
    auto first = [&stage] {
        return statusLines(snapshotOf(stage), stage.overlays.nowMicros()).at(0);
    };
    EXPECT_EQ(first().rfind("running  slow 1    shot 40  world ", 0), 0u) << first();
    stage.onKey('i', 0, 0);
    EXPECT_EQ(first().rfind("paused   slow 1    shot 40  world ", 0), 0u) << first();
    stage.onKey('i', 0, 0);
    stage.onSpecialKeyUp(input::kKeyF10, 0, 0);
    EXPECT_EQ(first().rfind("running  slow 1/2  shot 40  world ", 0), 0u) << first();
    stage.onSpecialKeyUp(input::kKeyF10, 0, 0);
    EXPECT_EQ(first().rfind("running  slow 1/4  shot 40  world ", 0), 0u) << first();
    stage.onKey('+', 0, 0);
    EXPECT_EQ(first().rfind("running  slow 1/4  shot 50  world ", 0), 0u) << first();

    stage.onKey('e', 0, 0);
    scene.step();  // one figure a step
    stage.onKey('e', 0, 0);
    EXPECT_EQ(figureLine(stage), "figure 3 of 3: idle");
    stage.onSpecialKeyUp(input::kKeyEnd, 0, 0);
    EXPECT_EQ(figureLine(stage), "figure 1 of 3: idle");
}

TEST(StatusLine, TheDumpsOutcomeShowsForThreeSeconds) {
    TemporaryFolder folder;
    SceneUnderTest scene;
    RagdollStage& stage = scene.stage;
    const double now = stage.overlays.nowMicros();
    EXPECT_EQ(statusLines(snapshotOf(stage), now).size(), 2u);

    stage.onKey('=', 0, 0);
    stage.overlays.recordFrame(stage.lastDump, false);
    const double shown = stage.overlays.dumpShownSince;
    ASSERT_GE(shown, now);
    std::vector<std::string> lines = statusLines(snapshotOf(stage), shown + 2.9e6);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "dump written to testFile.bullet");
    EXPECT_EQ(statusLines(snapshotOf(stage), shown + 3.1e6).size(), 2u);

    // A folder in the dump's place: the rename over it fails, and the line says why.
    ASSERT_EQ(::remove("testFile.bullet"), 0);
    ASSERT_EQ(::mkdir("testFile.bullet", 0755), 0);
    stage.onKey('=', 0, 0);
    stage.overlays.recordFrame(stage.lastDump, false);
    lines = statusLines(snapshotOf(stage), stage.overlays.dumpShownSince + 1e6);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "dump not written: " + stage.lastDump.error);
    EXPECT_FALSE(stage.lastDump.error.empty());
}

// A frame clock that hands out the same frame length every time, to the microsecond as the wall
// clock would (1/60 s is 16666 or 16667), and the time of a pause to the frame after it.
class SteadyClock : public FrameClock {
public:
    explicit SteadyClock(double micros) : micros(micros) {}
    void pass(double pause) { now += pause; }
    unsigned int frameMicros() override {
        now += micros;
        const auto whole = static_cast<unsigned int>(now) - static_cast<unsigned int>(read);
        read = now;
        return whole;
    }

private:
    double micros, now = 0, read = 0;
};

// The number after "world " on the first line.
double worldSpeedShown(const RagdollStage& stage) {
    const std::string first = statusLines(snapshotOf(stage), 0).at(0);
    const size_t at = first.find(" world ");
    EXPECT_NE(at, std::string::npos) << first;
    return std::stod(first.substr(at + 7));
}

// The real stage's frame step, frame after frame on a clock of its own, without drawing (as a
// replay without a window steps).
struct SteppedStage {
    explicit SteppedStage(double frameMicros) : clock(frameMicros) {
        scene.stage.frameClock = &clock;
        scene.stage.drawsFrames = false;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            scene.stage.stepMeasuredFrame();
    }
    SceneUnderTest scene;
    SteadyClock clock;
};

// Frames of 1/60 s at each slow motion, and frames of 1/30 s, which the world's clamp to a step
// a frame halves at real time and 1/2 alike; with the workbench's substeps a frame raised, slow
// frames keep real time up to n steps a frame; every reading of the last 9 of 10 seconds.
struct SpeedCase {
    double frameMicros;
    int f10;  // F10 presses: 0 real time, 1 half, 2 a quarter, 3 an eighth
    double speed;
    int substeps = 1;  // the most a frame
};
const SpeedCase kSpeeds[] = {
    {1e6 / 60, 0, 1.0},        {1e6 / 60, 1, 0.5},        {1e6 / 60, 2, 0.25},
    {1e6 / 60, 3, 0.125},      {1e6 / 30, 0, 0.5},        {1e6 / 30, 1, 0.5},
    {1e6 / 30, 2, 0.25},       {1e6 / 30, 3, 0.125},      {1e6 / 144, 3, 0.125},
    {1e6 / 30, 0, 1.0, 2},     {1e6 / 20, 0, 2.0 / 3, 2}, {1e6 / 20, 0, 1.0, 3},
    {1e6 / 10, 0, 2.0 / 3, 4}, {1e6 / 20, 1, 0.5, 4},     {1e6 / 60, 0, 1.0, 4},
};

TEST(StatusLine, TheWorldsSpeedUnderSlowMotionIsItsShareOfRealTimeFrameByFrame) {
    for (const SpeedCase& c : kSpeeds) {
        SCOPED_TRACE(std::to_string(c.frameMicros) + " us frames, F10 x" + std::to_string(c.f10) +
                     ", substeps " + std::to_string(c.substeps));
        SteppedStage stepped(c.frameMicros);
        RagdollStage& stage = stepped.scene.stage;
        if (c.substeps != 1)
            stage.onPanelControl(panel_control::Substeps, float(c.substeps));
        for (int i = 0; i < c.f10; ++i)
            stage.onSpecialKeyUp(input::kKeyF10, 0, 0);
        const int perSecond = int(1e6 / c.frameMicros + 0.5);
        int steps = 0;
        stepped.run(perSecond);
        for (int frame = 0; frame < 9 * perSecond; ++frame) {
            steps += stage.stepFrame(float(stepped.clock.frameMicros()));
            ASSERT_NEAR(worldSpeedShown(stage), c.speed, 0.005)
                << "frame " << frame << ": " << statusLines(snapshotOf(stage), 0).at(0);
        }
        // The world did take that share of real time in steps.
        EXPECT_NEAR(steps / (9.0 * 60), c.speed, 0.01);
        char frame[32];
        std::snprintf(frame, sizeof frame, " %.1f ms %d fps", c.frameMicros / 1000, perSecond);
        const std::string first = statusLines(snapshotOf(stage), 0).at(0);
        EXPECT_NE(first.find(frame), std::string::npos) << first;
    }
}

TEST(StatusLine, PausedTheWorldsSpeedIsZeroAndASingleStepShowsWhatItTook) {
    SteppedStage stepped(1e6 / 60);
    RagdollStage& stage = stepped.scene.stage;
    stepped.run(120);
    ASSERT_NEAR(worldSpeedShown(stage), 1.0, 0.005);
    stage.onKey('i', 0, 0);
    ASSERT_TRUE(stage.idle);
    stepped.clock.pass(2e6);
    // Paused, nothing steps; the line keeps nothing of the running frames.
    EXPECT_EQ(statusLines(snapshotOf(stage), 0).at(0), "paused   slow 1    shot 40  world 0");

    // One 's': a step of the frame's time, and how long it took on the wall clock.
    const auto before = std::chrono::steady_clock::now();
    stage.onKey('s', 0, 0);
    const double took =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
            .count();
    const std::string first = statusLines(snapshotOf(stage), 0).at(0);
    double shown = -1;
    ASSERT_EQ(std::sscanf(first.c_str(), "paused   slow 1    shot 40  world 0     s: step %lf ms",
                          &shown),
              1)
        << first;
    EXPECT_GT(shown, 0) << first;
    EXPECT_LE(shown, took + 0.01) << first;

    // At 1/8 an 's' of 1/60 s feeds an eighth of a step: sixteen of them take two steps (three
    // with what the world had kept back), the others say that they took none.
    stage.onSpecialKeyUp(input::kKeyF10, 0, 0);
    stage.onSpecialKeyUp(input::kKeyF10, 0, 0);
    stage.onSpecialKeyUp(input::kKeyF10, 0, 0);
    int taken = 0, none = 0;
    for (int press = 0; press < 16; ++press) {
        stage.onKey('s', 0, 0);
        const std::string line = statusLines(snapshotOf(stage), 0).at(0);
        taken += line.rfind("paused   slow 1/8  shot 40  world 0     s: step ", 0) == 0;
        none += line == "paused   slow 1/8  shot 40  world 0     s: no step";
    }
    EXPECT_EQ(taken + none, 16);
    EXPECT_GE(taken, 2);
    EXPECT_LE(taken, 3);

    // Running again: the first frame carries the pause and is left out; the speed is right from
    // the next one on.
    stepped.clock.pass(2e6);
    stage.onKey('i', 0, 0);
    stepped.run(2);
    EXPECT_NEAR(worldSpeedShown(stage), 0.125, 0.005) << statusLines(snapshotOf(stage), 0).at(0);
}

TEST(FrameMeter, OnlyTheLastSecondCounts) {
    FrameMeter meter;
    EXPECT_EQ(meter.framesPerSecond(), 0);
    EXPECT_EQ(meter.worldSpeed(), 0);
    for (int frame = 0; frame < 300; ++frame)
        meter.recordFrame(1e6 / 60, 1e6 / 60);
    EXPECT_NEAR(meter.framesPerSecond(), 60, 0.01);
    // Then 20 frames a second, at half speed.
    for (int frame = 0; frame < 40; ++frame)
        meter.recordFrame(1e6 / 20, 1e6 / 40);
    EXPECT_NEAR(meter.framesPerSecond(), 20, 0.01);
    EXPECT_NEAR(meter.frameMilliseconds(), 50, 0.01);
    EXPECT_NEAR(meter.worldSpeed(), 0.5, 0.001);
}

}  // namespace
