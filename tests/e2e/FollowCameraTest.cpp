#include <gtest/gtest.h>

#include <cmath>

#include "tests/e2e/StageSession.h"

namespace {

// How far the camera's eye is from where it would be following figure `figure` at the
// program's distance and elevation: zero for the followed one.
float offFollowing(const StageSession::View& view, const LoadedDump& dump, int figure) {
    const btVector3 spine = StageSession::body(dump, figure, Spine).position;
    const btVector3 offset = view.eye - spine;
    const float elevation = float(std::asin(offset.y() / offset.length()) * 180 / M_PI);
    return std::fabs(offset.length() - 10) + std::fabs(elevation - 20) / 10;
}

TEST(FollowCamera, EndCyclesThroughThreeFiguresAndTheCameraFollowsTheActiveOne) {
    StageSession stage;
    // Spread the figures out: the first one is pushed back, the second walks off, the third
    // stays where figures appear.
    const btVector3 spawn = StageSession::body(stage.dump(), 0, Pelvis).position;
    stage.dumpUntil(
        [&](const LoadedDump& d) {
            stage.program.key("Down Down");
            return (StageSession::body(d, 0, Pelvis).position - spawn).length() > 5;
        },
        20);
    stage.program.key("e");
    stage.dumpUntil(
        [&](const LoadedDump& d) {
            return StageSession::figureCount(d) == 2 &&
                   StageSession::body(d, 1, Pelvis).position.y() < 5.5f;
        },
        20);
    stage.program.keyDown("Up");
    stage.dumpUntil(
        [&](const LoadedDump& d) {
            return (StageSession::body(d, 1, Pelvis).position - spawn).length() > 5;
        },
        30);
    stage.program.keyUp("Up");
    stage.program.key("e");
    LoadedDump three = stage.dumpUntil(
        [&](const LoadedDump& d) {
            return StageSession::figureCount(d) == 3 &&
                   StageSession::body(d, 2, Pelvis).position.y() < 5.5f;
        },
        20);
    ASSERT_EQ(StageSession::figureCount(three), 3);

    // The newest figure is active; END moves on to 0, 1, 2 and back to 0.
    const int expected[] = {2, 0, 1, 2, 0};
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE("after " + std::to_string(step) + " END presses");
        if (step > 0)
            stage.program.key("End");
        const StageSession::View view = stage.view(expected[step]);
        const LoadedDump now = stage.dump();
        for (int figure = 0; figure < 3; ++figure) {
            if (figure == expected[step]) {
                EXPECT_LT(offFollowing(view, now, figure), 0.01f) << "figure " << figure;
            } else {
                EXPECT_GT(offFollowing(view, now, figure), 0.1f) << "figure " << figure;
            }
        }
        stage.resume();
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
        20);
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
    auto turnFigure = [&](float degrees) {
        const float from =
            StageSession::headingDegrees(StageSession::body(stage.dump(), 0, Pelvis));
        stage.dumpUntil(
            [&](const LoadedDump& d) {
                stage.program.key("Left Left");
                return std::fabs(angleBetween(
                           StageSession::headingDegrees(StageSession::body(d, 0, Pelvis)), from)) >
                       degrees;
            },
            20);
        // Let the turn come to rest.
        stage.dumpUntil([](const LoadedDump&) { return false; }, 1.0);
    };
    auto spineHeading = [&]() {
        return StageSession::headingDegrees(StageSession::body(stage.dump(), 0, Spine));
    };

    // Headache mode is on at the start: the view turns with the figure.
    turnFigure(40);
    StageSession::View on = stage.view(0);
    EXPECT_NEAR(angleBetween(on.azimuth, 180 + spineHeading()), 0, 0.05f);

    // Switching it off keeps the view where it is; the figure then turns alone.
    stage.program.key("Home");
    const StageSession::View switchedOff = stage.view(0);
    EXPECT_NEAR(angleBetween(switchedOff.azimuth, on.azimuth), 0, 0.05f);
    stage.resume();
    turnFigure(40);
    const StageSession::View off = stage.view(0);
    EXPECT_NEAR(angleBetween(off.azimuth, on.azimuth), 0, 0.05f);
    const float offHeading = spineHeading();
    ASSERT_GT(std::fabs(angleBetween(180 + offHeading, off.azimuth)), 20);

    // Switching it on again keeps the view as well; from then on it follows the turns.
    stage.program.key("Home");
    const StageSession::View switchedOn = stage.view(0);
    EXPECT_NEAR(angleBetween(switchedOn.azimuth, off.azimuth), 0, 0.05f);
    stage.resume();
    turnFigure(40);
    const StageSession::View following = stage.view(0);
    const float turned = angleBetween(spineHeading(), offHeading);
    EXPECT_NEAR(angleBetween(following.azimuth, switchedOn.azimuth), turned, 0.1f);
}

}  // namespace
