// What a user feels of the mouse grab's strength: a body of a standing figure, grabbed at its
// pixel and pulled far, reaches the peak speed that the program's grab gives it, for both kinds
// of grab.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/FigureStates.h"

namespace {

TEST(GrabStrength, APulledBodyReachesThePeakSpeedOfTheProgramsGrab) {
    // The peaks (m/s) measured with the program's grab over the drag and the two seconds after
    // it. Every build of the test command reaches them within the margin; a grab whose
    // constraint pulls ten times as hard overshoots them by half again or more.
    constexpr float kMargin = 0.2f;
    struct Case {
        const char* what;
        BodyPart part;
        bool sixDof;
        int dx, dy, frames;
        float peakSpeed;
    };
    const Case cases[] = {
        {"head, point grab, 200 px up", Head, false, 0, -200, 20, 44.0f},
        {"head, six-dof grab, 200 px up", Head, true, 0, -200, 20, 30.4f},
        {"forearm, point grab, out and up", RightLowerArm, false, 150, -50, 10, 33.3f},
        {"forearm, six-dof grab, out and up", RightLowerArm, true, 150, -50, 10, 23.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneUnderTest scene;
        float peak = 0;
        draggedAndReleased(
            scene, c.part, c.sixDof, c.dx, c.dy, c.frames, [&](const RagDoll& figure) {
                peak = std::max(peak, figure.bodies[c.part]->getLinearVelocity().length());
            });
        EXPECT_NEAR(peak, c.peakSpeed, c.peakSpeed * kMargin);
    }
}

}  // namespace
