#include <gtest/gtest.h>

#include <cmath>

#include "tests/e2e/StageSession.h"
#include "tests/support/PrivateDisplay.h"

namespace {

// How far the camera's eye is from where it would be following figure `figure` at the
// program's distance and elevation: zero for the followed one.
float offFollowing(const StageSession::View& view, const LoadedDump& dump, int figure) {
    const btVector3 spine = StageSession::body(dump, figure, Spine).position;
    const btVector3 offset = view.eye - spine;
    const float elevation = float(std::asin(offset.y() / offset.length()) * 180 / M_PI);
    return std::fabs(offset.length() - 10) + std::fabs(elevation - 20) / 10;
}

// Three figures, spread out so that the camera's target tells them apart: the first one is
// pushed back, the second walks off with UP, the third stays where figures appear. The newest,
// the third, is active.
LoadedDump spreadThreeFigures(StageSession& stage) {
    const btVector3 spawn = StageSession::body(stage.dump(), 0, Pelvis).position;
    stage.dumpUntil(
        [&](const LoadedDump& d) {
            stage.program.key("Down Down");
            return (StageSession::body(d, 0, Pelvis).position - spawn).length() > 5;
        },
        60);
    stage.program.key("e");
    stage.dumpUntil(
        [&](const LoadedDump& d) {
            return StageSession::figureCount(d) == 2 &&
                   StageSession::body(d, 1, Pelvis).position.y() < 5.5f;
        },
        60);
    stage.program.keyDown("Up");
    const LoadedDump walked = stage.dumpUntil(
        [&](const LoadedDump& d) {
            return (StageSession::body(d, 1, Pelvis).position - spawn).length() > 5;
        },
        60);
    stage.program.keyUp("Up");
    EXPECT_GT((StageSession::body(walked, 1, Pelvis).position - spawn).length(), 5)
        << "the second figure did not walk off";
    stage.program.key("e");
    return stage.dumpUntil(
        [&](const LoadedDump& d) {
            return StageSession::figureCount(d) == 3 &&
                   StageSession::body(d, 2, Pelvis).position.y() < 5.5f;
        },
        60);
}

// Checks that the camera follows figure `active` of three and no other (leaves the world
// running).
void expectFollowing(StageSession& stage, int active) {
    const StageSession::View view = stage.view(active);
    const LoadedDump now = stage.dump();
    for (int figure = 0; figure < 3; ++figure) {
        if (figure == active) {
            EXPECT_LT(offFollowing(view, now, figure), 0.01f) << "figure " << figure;
        } else {
            EXPECT_GT(offFollowing(view, now, figure), 0.1f) << "figure " << figure;
        }
    }
    stage.resume();
}

// Turns the active figure to its left by more than `degrees` with LEFT presses, and lets the
// turn come to rest.
void turnFigure(StageSession& stage, float degrees) {
    const float from = StageSession::headingDegrees(StageSession::body(stage.dump(), 0, Pelvis));
    stage.dumpUntil(
        [&](const LoadedDump& d) {
            stage.program.key("Left Left");
            return std::fabs(angleBetween(
                       StageSession::headingDegrees(StageSession::body(d, 0, Pelvis)), from)) >
                   degrees;
        },
        60);
    stage.waitForWorldSeconds(1.0);
}

float spineHeading(StageSession& stage) {
    return StageSession::headingDegrees(StageSession::body(stage.dump(), 0, Spine));
}

// Keys that act when they are let go, held for about 2 s at a time. The lengths are one repeat
// apart: were each repeat taken for a release as well, each hold would act one time more than the
// one before, and no count of whole cycles could hide that in all of them.
constexpr double kHoldSeconds[] = {2.0, 2.04, 2.08};

TEST(FollowCamera, EndCyclesThroughThreeFiguresAndTheCameraFollowsTheActiveOne) {
    StageSession stage;
    ASSERT_EQ(StageSession::figureCount(spreadThreeFigures(stage)), 3);

    // The newest figure is active; END moves on to 0, 1, 2 and back to 0.
    const int expected[] = {2, 0, 1, 2, 0};
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE("after " + std::to_string(step) + " END presses");
        if (step > 0)
            stage.program.key("End");
        expectFollowing(stage, expected[step]);
    }

    // The keys act on the active figure: LEFT turns figure 0 only.
    const LoadedDump before = stage.dump();
    const LoadedDump turned = stage.dumpUntil(
        [&](const LoadedDump& d) {
            stage.program.key("Left Left Left");
            return std::fabs(angleBetween(
                       StageSession::headingDegrees(StageSession::body(d, 0, Pelvis)),
                       StageSession::headingDegrees(StageSession::body(before, 0, Pelvis)))) > 30;
        },
        60);
    for (int figure = 1; figure < 3; ++figure) {
        EXPECT_LT(std::fabs(angleBetween(
                      StageSession::headingDegrees(StageSession::body(turned, figure, Pelvis)),
                      StageSession::headingDegrees(StageSession::body(before, figure, Pelvis)))),
                  10)
            << "figure " << figure << " turned as well";
    }
}

TEST(FollowCamera, HomeSwitchesHeadacheModeWithoutAJumpOfTheView) {
    StageSession stage;
    // Headache mode is on at the start: the view turns with the figure.
    turnFigure(stage, 40);
    StageSession::View on = stage.view(0);
    EXPECT_NEAR(angleBetween(on.azimuth, 180 + spineHeading(stage)), 0, 0.05f);

    // Switching it off keeps the view where it is; the figure then turns alone.
    stage.program.key("Home");
    const StageSession::View switchedOff = stage.view(0);
    EXPECT_NEAR(angleBetween(switchedOff.azimuth, on.azimuth), 0, 0.05f);
    stage.resume();
    turnFigure(stage, 40);
    const StageSession::View off = stage.view(0);
    EXPECT_NEAR(angleBetween(off.azimuth, on.azimuth), 0, 0.05f);
    const float offHeading = spineHeading(stage);
    ASSERT_GT(std::fabs(angleBetween(180 + offHeading, off.azimuth)), 20);

    // Switching it on again keeps the view as well; from then on it follows the turns.
    stage.program.key("Home");
    const StageSession::View switchedOn = stage.view(0);
    EXPECT_NEAR(angleBetween(switchedOn.azimuth, off.azimuth), 0, 0.05f);
    stage.resume();
    turnFigure(stage, 40);
    const StageSession::View following = stage.view(0);
    const float turned = angleBetween(spineHeading(stage), offHeading);
    EXPECT_NEAR(angleBetween(following.azimuth, switchedOn.azimuth), turned, 0.1f);
}

TEST(FollowCamera, HeldEndMovesOnByOneFigure) {
    StageSession stage;
    ASSERT_EQ(StageSession::figureCount(spreadThreeFigures(stage)), 3);
    ASSERT_TRUE(keyboardRepeats());
    int active = 2;
    for (double seconds : kHoldSeconds) {
        SCOPED_TRACE("END held for " + std::to_string(seconds) + " s");
        stage.program.hold("End", seconds);
        active = (active + 1) % 3;
        expectFollowing(stage, active);
    }
}

TEST(FollowCamera, HeldHomeSwitchesHeadacheModeOnce) {
    StageSession stage;
    ASSERT_TRUE(keyboardRepeats());
    // How far the view turns while the figure turns by 40 degrees or more.
    auto viewTurnWithFigure = [&](float& figureTurned) {
        const StageSession::View before = stage.view(0);
        const float from = spineHeading(stage);
        stage.resume();
        turnFigure(stage, 40);
        const StageSession::View after = stage.view(0);
        figureTurned = angleBetween(spineHeading(stage), from);
        stage.resume();
        return angleBetween(after.azimuth, before.azimuth);
    };
    // Headache mode starts on: the first hold switches it off, the next one on again.
    bool on = true;
    for (double seconds : {kHoldSeconds[0], kHoldSeconds[1]}) {
        SCOPED_TRACE("HOME held for " + std::to_string(seconds) + " s");
        stage.program.hold("Home", seconds);
        on = !on;
        float figureTurned = 0;
        const float viewTurned = viewTurnWithFigure(figureTurned);
        if (on) {
            EXPECT_NEAR(viewTurned, figureTurned, 0.1f) << "the view does not follow the figure";
        } else {
            EXPECT_NEAR(viewTurned, 0, 0.05f) << "the view follows the figure";
        }
    }
}

}  // namespace
