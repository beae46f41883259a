#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/DemoSession.h"
#include "app/GlutBinding.h"
#include "session/FrameClock.h"
#include "session/SessionLoop.h"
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

}  // namespace
