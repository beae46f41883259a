#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/CameraMath.h"
#include "tests/e2e/StageSession.h"

namespace {

constexpr int kLeftButton = 1;  // X button numbers
constexpr int kRightButton = 3;

// A figure's limb that the camera behind the figure sees beside the torso.
constexpr BodyPart kLimb = LeftUpperArm;

// The body that the grab constraint, the last constraint of the world, holds.
int heldBody(const LoadedDump& dump) {
    const DumpedConstraint& grab = dump.constraintRecords.back();
    // A point grab holds its body as body A; a six-dof grab has the world's fixed body there.
    return grab.type == D6_CONSTRAINT_TYPE ? grab.bodyB : grab.bodyA;
}

// Presses the left button over the limb of the first figure as it is now (the world is paused
// for the aim). Returns the dump taken while the button is held.
LoadedDump pressOnLimb(StageSession& stage, std::pair<int, int>* pixel = nullptr) {
    const StageSession::View view = stage.view(0);
    const LoadedDump aimed = stage.dump();
    const std::pair<int, int> at =
        StageSession::pixelOf(view, StageSession::body(aimed, 0, kLimb).position);
    if (pixel != nullptr)
        *pixel = at;
    stage.program.moveMouse(at.first, at.second);
    stage.program.mouseDown(kLeftButton);
    return stage.dump();
}

TEST(Mouse, ALeftDragMovesTheGrabbedLimbAndGrabsAlternateConstraintKinds) {
    StageSession stage;
    const int joints = stage.dump().constraints;

    std::pair<int, int> pixel;
    const LoadedDump held = pressOnLimb(stage, &pixel);
    ASSERT_EQ(held.constraints, joints + 1) << "the press did not grab";
    EXPECT_EQ(held.constraintRecords.back().type, POINT2POINT_CONSTRAINT_TYPE)
        << "the first grab of the run holds a point";
    const btVector3 grabbedAt = StageSession::body(held, 0, kLimb).position;
    EXPECT_EQ(heldBody(held), StageSession::bodyIndex(held, 0, kLimb)) << "grabbed another body";

    // Drag upward by 80 pixels and let the world run: the limb is pulled up.
    for (int dy = 10; dy <= 80; dy += 10)
        stage.program.moveMouse(pixel.first, pixel.second - dy);
    stage.resume();
    const LoadedDump dragged = stage.dumpUntil(
        [&](const LoadedDump& d) {
            return StageSession::body(d, 0, kLimb).position.y() > grabbedAt.y() + 1.5f;
        },
        60);
    const float limbRise = StageSession::body(dragged, 0, kLimb).position.y() - grabbedAt.y();
    EXPECT_GT(limbRise, 1.5f);
    EXPECT_EQ(dragged.constraints, joints + 1);

    stage.program.mouseUp(kLeftButton);
    EXPECT_EQ(stage.dump().constraints, joints) << "the release did not let go";

    // The next grab holds with a six-degree-of-freedom constraint, the one after with a point.
    const LoadedDump second = pressOnLimb(stage);
    ASSERT_EQ(second.constraints, joints + 1);
    EXPECT_EQ(second.constraintRecords.back().type, D6_CONSTRAINT_TYPE);
    EXPECT_EQ(heldBody(second), StageSession::bodyIndex(second, 0, kLimb));
    stage.program.mouseUp(kLeftButton);
    stage.resume();
    const LoadedDump third = pressOnLimb(stage);
    ASSERT_EQ(third.constraints, joints + 1);
    EXPECT_EQ(third.constraintRecords.back().type, POINT2POINT_CONSTRAINT_TYPE);
    stage.program.mouseUp(kLeftButton);
}

TEST(Mouse, ARightClickShootsOneBoxOfMassOneTowardThePixelAndPlusSpeedsUpLaterShots) {
    StageSession stage;
    const StageSession::View view = stage.view(0);  // pauses the world
    const btVector3 up(0, 1, 0);

    struct Shot {
        int x, y;
        float speed;
        const char* keysBefore;
    };
    const Shot shots[] = {{400, 150, 40, ""}, {100, 400, 50, "plus"}, {320, 240, 70, "plus plus"}};
    int bodies = int(stage.dump().bodies.size());
    for (const Shot& shot : shots) {
        SCOPED_TRACE("shot at " + std::to_string(shot.x) + "," + std::to_string(shot.y));
        if (*shot.keysBefore)
            stage.program.key(shot.keysBefore);
        stage.program.click(kRightButton, shot.x, shot.y);
        const LoadedDump after = stage.dump();
        ASSERT_EQ(int(after.bodies.size()), bodies + 1) << "one box per click";
        bodies += 1;
        const DumpedBody& box = after.bodies.back();
        EXPECT_EQ(box.shapeType, BOX_SHAPE_PROXYTYPE);
        EXPECT_FLOAT_EQ(box.mass, 1);
        EXPECT_LT((box.position - view.eye).length(), 1e-4f) << "not fired from the eye";
        const btVector3 toward =
            (perspectiveRayToPixel(view.eye, view.target, up, StageSession::kWidth,
                                   StageSession::kHeight, shot.x, shot.y) -
             view.eye)
                .normalized();
        EXPECT_NEAR((box.linearVelocity - toward * shot.speed).length(), 0, 0.01f);
    }

    // '.' shoots toward the pointer as well.
    stage.program.moveMouse(200, 300);
    stage.program.key("period");
    const LoadedDump dotted = stage.dump();
    ASSERT_EQ(int(dotted.bodies.size()), bodies + 1);
    bodies += 1;
    const btVector3 towardPointer =
        (perspectiveRayToPixel(view.eye, view.target, up, StageSession::kWidth,
                               StageSession::kHeight, 200, 300) -
         view.eye)
            .normalized();
    EXPECT_NEAR((dotted.bodies.back().linearVelocity - towardPointer * 70).length(), 0, 0.01f);

    // Once the world runs, the last box flies off along its way.
    stage.resume();
    const LoadedDump flown = stage.dumpUntil(
        [&](const LoadedDump& d) {
            return (d.bodies[bodies - 1].position - view.eye).length() > 5;
        },
        60);
    EXPECT_GT((flown.bodies[bodies - 1].position - view.eye).length(), 5);
}

TEST(Mouse, WithAltHeldALeftPressNeitherGrabsNorShootsAndADragTiltsTheView) {
    StageSession stage;
    const StageSession::View view = stage.view(0);
    const LoadedDump aimed = stage.dump();
    const std::pair<int, int> pixel =
        StageSession::pixelOf(view, StageSession::body(aimed, 0, kLimb).position);

    stage.program.moveMouse(pixel.first, pixel.second);
    stage.program.keyDown("alt");
    stage.program.mouseDown(kLeftButton);
    const LoadedDump pressed = stage.dump();
    EXPECT_EQ(pressed.constraints, aimed.constraints) << "grabbed with ALT held";
    EXPECT_EQ(pressed.bodies.size(), aimed.bodies.size()) << "shot with ALT held";

    // Dragging 50 pixels down raises the eye by 0.2 degrees a pixel.
    for (int dy = 10; dy <= 50; dy += 10)
        stage.program.moveMouse(pixel.first, pixel.second + dy);
    stage.program.mouseUp(kLeftButton);
    stage.program.mouseDown(kRightButton);
    stage.program.mouseUp(kRightButton);
    stage.program.keyUp("alt");
    const StageSession::View tilted = stage.view(0);
    EXPECT_NEAR(tilted.elevation, view.elevation + 10, 0.05f);
    // The right press with ALT did not shoot either: only the view reading added a box.
    EXPECT_EQ(stage.dump().bodies.size(), aimed.bodies.size() + 1);

    // CTRL is the same modifier for the mouse.
    stage.program.keyDown("ctrl");
    stage.program.mouseDown(kLeftButton);
    stage.program.mouseUp(kLeftButton);
    stage.program.click(kRightButton, pixel.first, pixel.second);
    stage.program.keyUp("ctrl");
    const LoadedDump withCtrl = stage.dump();
    EXPECT_EQ(withCtrl.constraints, aimed.constraints) << "grabbed with CTRL held";
    EXPECT_EQ(withCtrl.bodies.size(), aimed.bodies.size() + 1) << "shot with CTRL held";

    // The same press without ALT grabs.
    stage.program.moveMouse(pixel.first, pixel.second);
    stage.program.mouseDown(kLeftButton);
    EXPECT_EQ(stage.dump().constraints, aimed.constraints + 1);
    stage.program.mouseUp(kLeftButton);
}

}  // namespace
