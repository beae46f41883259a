/*
 * Presses the view keys in a running program and checks how the camera's azimuth, elevation and
 * distance change. The start view is compared with the spine's heading from a dump, then each step
 * with the view before it.
 */
#include <gtest/gtest.h>

#include "tests/e2e/StageSession.h"

namespace {

TEST(CameraView, FollowsTheFigureFromBehindAndTheViewKeysTurnTiltAndZoomIt) {
    StageSession stage;
    StageSession::View start = stage.view(0);
    const LoadedDump now = stage.dump();
    const float heading = StageSession::headingDegrees(StageSession::body(now, 0, Spine));
    EXPECT_NEAR(start.distance, 10, 1e-3f);
    EXPECT_NEAR(start.elevation, 20, 1e-2f);
    EXPECT_NEAR(angleBetween(start.azimuth, 180 + heading), 0, 0.05f);

    struct Step {
        const char* keys;
        float azimuth, elevation, distance;  // changes
    };
    // Changes are per entry, not per key press: two SHIFT+RIGHT of 5 degrees make 10, and three
    // Next of 0.4 make 1.2.
    const Step steps[] = {
        {"shift+Left", -5, 0, 0}, {"shift+Right shift+Right", 10, 0, 0},
        {"shift+Up", 0, 5, 0},    {"shift+Down shift+Down", 0, -10, 0},
        {"Prior", 0, 0, -0.4f},   {"Next Next Next", 0, 0, 1.2f},
    };
    StageSession::View before = start;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        stage.program.key(step.keys);
        const StageSession::View after = stage.view(0);
        EXPECT_NEAR(angleBetween(after.azimuth, before.azimuth), step.azimuth, 0.05f);
        EXPECT_NEAR(after.elevation - before.elevation, step.elevation, 0.05f);
        EXPECT_NEAR(after.distance - before.distance, step.distance, 1e-3f);
        before = after;
    }
}

}  // namespace
