// Slow motion: the factor the key steps through, and what it does to the real scene's steps.

#include <gtest/gtest.h>

#include <cstring>

#include "animation/Animation.h"
#include "app/InputCodes.h"
#include "session/SlowMotion.h"
#include "tests/support/FigureStates.h"

namespace {

TEST(SlowMotion, TheKeyStepsThroughAHalfAQuarterAndAnEighthBackToOne) {
    SlowMotion slow;
    std::vector<std::string> labels{slow.label()};
    for (int i = 0; i < 4; ++i) {
        slow.next();
        labels.push_back(slow.label());
    }
    // Four presses after the starting label make five entries, so the last shows the cycle closing
    // on 1 rather than stopping at 1/8.
    EXPECT_EQ(labels, (std::vector<std::string>{"1", "1/2", "1/4", "1/8", "1"}));
    // A fifth press lands on 1/2 again, which halves 16000 to 8000.
    slow.next();
    EXPECT_FLOAT_EQ(slow.scaled(16000), 8000);
}

// Frames of 1/60 s of real time fed through the stage's frame step; the substeps taken.
int framesOfRealTime(SceneUnderTest& scene, int frames) {
    int steps = 0;
    for (int i = 0; i < frames; ++i)
        steps += scene.stage.stepFrame(1e6f / 60);
    return steps;
}

TEST(SlowMotion, AtHalfSpeedAFigureTakesHalfTheSubstepsAndTheSameSubstepsGiveTheSameWorld) {
    SceneUnderTest slow, real;
    for (SceneUnderTest* scene : {&slow, &real}) {
        standingAtSpawn(*scene);
        scene->stage.playAnimation(Walk);
    }
    slow.stage.onSpecialKeyUp(input::kKeyF10, 0, 0);  // 1/2

    // Four seconds of wall time at 60 frames a second.
    const int slowSteps = framesOfRealTime(slow, 240);
    // 240 frames of 1/60 s at half speed feed 120 substeps' worth of time; the margin of one
    // allows for time held over between frames.
    EXPECT_NEAR(slowSteps, 120, 1);
    // At real time a frame of 1/60 s takes one substep, so the slow scene's step count serves as
    // this scene's frame count. Unequal counts would make the comparison below meaningless.
    const int realSteps = framesOfRealTime(real, slowSteps);
    ASSERT_EQ(realSteps, slowSteps);

    const btCollisionObjectArray& a = slow.world()->getCollisionObjectArray();
    const btCollisionObjectArray& b = real.world()->getCollisionObjectArray();
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        const btTransform& ta = a[i]->getWorldTransform();
        const btTransform& tb = b[i]->getWorldTransform();
        // Compared byte for byte, with no tolerance: slow motion may change only when substeps
        // happen, not their result.
        EXPECT_EQ(std::memcmp(&ta, &tb, sizeof ta), 0) << "body " << i;
    }
    EXPECT_EQ(slow.stage.activeFigure()->keyframeIndex, real.stage.activeFigure()->keyframeIndex);
}

TEST(SlowMotion, HalfSpeedDoesNotSlowFramesLongerThanAThirtiethOfASecond) {
    SceneUnderTest slow, real;
    slow.stage.onSpecialKeyUp(input::kKeyF10, 0, 0);
    int slowSteps = 0, realSteps = 0;
    // Half of 40 ms is 20 ms, still over the 16.7 ms of one substep, so both scenes are cut to one
    // step a frame.
    for (int i = 0; i < 60; ++i) {
        slowSteps += slow.stage.stepFrame(40000);
        realSteps += real.stage.stepFrame(40000);
    }
    EXPECT_EQ(slowSteps, 60);
    EXPECT_EQ(realSteps, 60);
}

}  // namespace
