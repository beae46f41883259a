#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "animation/Animation.h"
#include "app/DemoSession.h"
#include "app/GlutBinding.h"
#include "session/FrameClock.h"
#include "session/PanelControls.h"
#include "session/SessionLoop.h"
#include "session/WorldChecksum.h"
#include "tests/support/SceneFixture.h"

namespace {

int substeps = 0;
void countSubstep(btDynamicsWorld*, btScalar timeStep) {
    ++substeps;
    EXPECT_FLOAT_EQ(timeStep, 1.f / 60.f);
}

struct FrameCase {
    const char* what;
    std::vector<float> frameMicros;
    std::vector<int> substepsAfterEachFrame;
};

TEST(FrameStep, AtMostOneFixedSubstepPerFrameOnceASixtiethHasGathered) {
    const FrameCase cases[] = {
        {"a 50 ms frame still steps 1/60 s", {50000}, {1}},
        {"slow frames never catch up", {50000, 50000, 50000}, {1, 2, 3}},
        {"5 ms frames substep once 1/60 s has gathered", {5000, 5000, 5000, 5000}, {0, 0, 0, 1}},
        {"exact sixtieths", {16666.666f, 16666.666f}, {1, 2}},
        {"an empty frame does nothing", {0}, {0}},
        // The clamp is one sixtieth exactly: a frame a little longer is cut to one whole step
        // with nothing left over, so a frame just short of a sixtieth after it does not step,
        // and a microsecond more does.
        {"a longer frame is cut to one sixtieth", {17000, 16666, 1}, {1, 1, 2}},
        {"a clamped frame leaves nothing over", {250000, 16666, 1}, {1, 1, 2}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.what);
        SceneUnderTest scene;
        scene.world()->setInternalTickCallback(countSubstep);
        substeps = 0;
        for (size_t i = 0; i < c.frameMicros.size(); ++i) {
            scene.stage.advanceWorld(c.frameMicros[i]);
            EXPECT_EQ(substeps, c.substepsAfterEachFrame[i]) << "after frame " << i;
        }
    }
}

// The frame clock as a test sets it: the frames' lengths in turn.
class ListedClock : public FrameClock {
public:
    explicit ListedClock(std::vector<unsigned int> lengths) : lengths(std::move(lengths)) {}
    unsigned int frameMicros() override { return lengths.at(next++); }
    size_t readings() const { return next; }

private:
    std::vector<unsigned int> lengths;
    size_t next = 0;
};

// The stage as a live session runs it, on a clock of the test's.
class ClockedSession : public DemoSession {
public:
    ClockedSession(DemoApplication& application, FrameClock& clock)
        : DemoSession(application), clock(clock) {}
    FrameClock& liveClock() override { return clock; }

private:
    FrameClock& clock;
};

TEST(FrameStep, TheWholeFrameTakesItsMicrosecondsFromTheFrameClockOncePerFrame) {
    struct ClockCase {
        const char* what;
        std::vector<unsigned int> frameMicros;
        std::vector<int> substepsAfterEachFrame;
    };
    const ClockCase cases[] = {
        {"short frames gather time and step once 1/60 s has gathered",
         {5000, 5000, 5000, 5000, 8000, 8000},
         {0, 0, 0, 1, 1, 2}},
        {"long frames step once each", {50000, 100000, 4000000000u}, {1, 2, 3}},
        {"a sixtieth to the microsecond steps, one less holds over", {16667, 16666, 1}, {1, 1, 2}},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.what);
        SceneUnderTest scene;
        ListedClock clock(c.frameMicros);
        ClockedSession session(scene.stage, clock);
        session.setDrawsFrames(false);  // no GL context here: the frame steps and aims
        SessionLoop::Options unpaced;
        unpaced.pacing = false;
        SessionLoop loop(session, glutPlatform(), unpaced);
        scene.world()->setInternalTickCallback(countSubstep);
        substeps = 0;
        for (size_t i = 0; i < c.frameMicros.size(); ++i) {
            if (i == 0)
                loop.start();  // the first frame
            else
                loop.idle();
            EXPECT_EQ(substeps, c.substepsAfterEachFrame[i]) << "after frame " << i;
            EXPECT_EQ(clock.readings(), i + 1) << "the clock is read once a frame";
        }
    }
}

// A debug drawer that counts what the world draws with it: the joints, their limits and every
// bounding box, whenever the world's debug drawing runs (which ends with a flush).
class CountingDrawer : public btIDebugDraw {
public:
    void drawLine(const btVector3&, const btVector3&, const btVector3&) override { ++lines; }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int,
                          const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    int getDebugMode() const override {
        return DBG_DrawConstraints | DBG_DrawConstraintLimits | DBG_DrawAabb;
    }
    void flushLines() override { ++flushes; }
    int lines = 0;
    int flushes = 0;
};

// Without a window (a replay with --no-window) the frame step leaves the world's debug drawing
// out, and the world moves as it does with it, to the last bit.
TEST(FrameStep, WithoutFramesTheWorldIsNotDebugDrawnAndMovesAsWithTheDrawing) {
    SceneUnderTest drawn, headless;
    CountingDrawer drawnLines, headlessLines;
    drawn.world()->setDebugDrawer(&drawnLines);
    headless.world()->setDebugDrawer(&headlessLines);
    std::vector<unsigned int> lengths;
    for (int i = 0; i < 240; ++i)
        lengths.push_back(i % 3 == 0 ? 9000 : 16667);
    ListedClock clock(lengths);
    headless.stage.frameClock = &clock;
    headless.stage.drawsFrames = false;
    for (SceneUnderTest* scene : {&drawn, &headless})
        scene->stage.playAnimation(Walk);

    for (size_t i = 0; i < lengths.size(); ++i) {
        if (i == 100) {
            for (SceneUnderTest* scene : {&drawn, &headless})
                scene->stage.onKey('e', 0, 0);  // a second figure
        }
        drawn.stage.stepFrame(float(lengths[i]));  // as a drawn frame steps, without GL
        headless.stage.stepMeasuredFrame();        // the frame reads its clock, then steps
        ASSERT_EQ(worldChecksum(*headless.world()), worldChecksum(*drawn.world()))
            << "after frame " << i;
    }
    EXPECT_EQ(headlessLines.flushes, 0);
    EXPECT_EQ(headlessLines.lines, 0);
    EXPECT_EQ(drawnLines.flushes, int(lengths.size()));
    EXPECT_GT(drawnLines.lines, 1000) << "the drawn frames drew the joints and boxes";
}

TEST(FrameStep, SingleStepKeyStepsWhilePaused) {
    SceneUnderTest scene;
    scene.world()->setInternalTickCallback(countSubstep);
    scene.stage.onKey('i', 0, 0);
    ASSERT_TRUE(scene.stage.idle);
    substeps = 0;
    // The paused idle work only redraws.
    scene.stage.runIdleFrame();
    EXPECT_EQ(substeps, 0);
    // 's' steps one measured frame; give the clock a whole sixtieth to measure.
    scene.stage.stepClock.reset();
    while (scene.stage.stepClock.getTimeMicroseconds() < 17000) {
    }
    scene.stage.onKey('s', 0, 0);
    EXPECT_EQ(substeps, 1);
}

// The workbench's substeps a frame: one fixed substep a frame unless it is raised; raised to n, a
// slow frame feeds up to n substeps, exactly n once it is n / 60 s long or longer, and the time
// that a frame does not fill is held over as with one.
struct SubstepCase {
    const char* what;
    int setting;  // 0: none given
    std::vector<float> frameMicros;
    std::vector<int> substepsAfterEachFrame;
};

TEST(Substeps, ASlowFrameTakesUpToTheSettingsSubstepsAndOneByDefault) {
    const SubstepCase cases[] = {
        {"by default a 50 ms frame steps once", 0, {50000, 50000}, {1, 2}},
        {"set to 1, as by default", 1, {50000, 100000}, {1, 2}},
        {"2: a 50 ms frame steps twice", 2, {50000, 50000}, {2, 4}},
        {"3: a 50 ms frame steps three times", 3, {50000, 50000, 50000}, {3, 6, 9}},
        {"4: a 60 ms frame steps three times and holds 10 ms over", 4, {60000, 60000}, {3, 7}},
        {"4: a 100 ms frame is cut to four", 4, {100000, 250000}, {4, 8}},
        {"4: a second's frame is cut to four", 4, {1e6f}, {4}},
        {"3: 5 ms frames step once 1/60 s has gathered", 3, {5000, 5000, 5000, 5000}, {0, 0, 0, 1}},
        {"3: a 25 ms frame steps once and holds 8.3 ms over", 3, {25000, 8334}, {1, 2}},
        // Cut to n steps with nothing left over, as one step is.
        {"3: a clamped frame leaves nothing over", 3, {250000, 16666, 1}, {3, 3, 4}},
        {"2: a clamped frame leaves nothing over", 2, {40000, 16666, 1}, {2, 2, 3}},
        {"2: 1/30 s to the microsecond steps twice", 2, {33334, 33334, 33334}, {2, 4, 6}},
    };
    for (const SubstepCase& c : cases) {
        SCOPED_TRACE(c.what);
        SceneUnderTest scene;
        if (c.setting > 0)
            scene.stage.onPanelControl(panel_control::Substeps, float(c.setting));
        scene.world()->setInternalTickCallback(countSubstep);
        substeps = 0;
        int returned = 0;
        for (size_t i = 0; i < c.frameMicros.size(); ++i) {
            returned += scene.stage.advanceWorld(c.frameMicros[i]);
            EXPECT_EQ(substeps, c.substepsAfterEachFrame[i]) << "after frame " << i;
            EXPECT_EQ(returned, substeps) << "after frame " << i << ": the substeps it says";
        }
    }
}

// Whatever the world's time left over, a frame that is cut steps exactly n times, frame after
// frame: no substep is lost to rounding (a long run of slow frames keeps n / 60 s a frame).
TEST(Substeps, FrameAfterFrameACutFrameStepsExactlyTheSetting) {
    for (int setting = 1; setting <= 4; ++setting) {
        SCOPED_TRACE(setting);
        SceneUnderTest scene;
        scene.stage.onPanelControl(panel_control::Substeps, float(setting));
        scene.world()->setInternalTickCallback(countSubstep);
        substeps = 0;
        // Frames just long enough and far too long, after short ones that leave time over.
        const float lengths[] = {float(setting) * 16666.667f, 7000, 1e6f, 3000, 60000 * 4.f};
        int cut = 0;
        for (int frame = 0; frame < 2000; ++frame) {
            const float micros = lengths[frame % 5];
            const int before = substeps;
            scene.stage.advanceWorld(micros);
            if (micros >= float(setting) * 16666.667f) {
                ASSERT_EQ(substeps - before, setting) << "frame " << frame;
                ++cut;
            } else {
                ASSERT_LE(substeps - before, 1) << "frame " << frame;
            }
        }
        EXPECT_EQ(cut, 1200);
    }
}

}  // namespace
