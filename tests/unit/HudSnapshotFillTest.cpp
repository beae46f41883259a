// The overlays' snapshot as the stage fills it from a real world: the roster and the active
// figure's animation, and the axes its keyframe waits for with what their limbs touch, frame by
// frame against the joints and the contacts as the tests read them themselves.

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "animation/Animation.h"
#include "app/Grabber.h"
#include "scene/HudSnapshotFill.h"
#include "tests/support/FigureStates.h"
#include "tests/support/WaitingAxes.h"

namespace {

// What a touch of the snapshot is as the tests' own reading of the contacts names it; the grab
// holds a limb without a contact, so it has none.
bool asContact(const LimbTouch& touch, Touch& kind) {
    // By LimbTouch::Kind; the mouse's entry is never read.
    const Touch kinds[] = {Touch::Ground, Touch::Ground,      Touch::Stairs,
                           Touch::Bench,  Touch::OtherFigure, Touch::Box};
    kind = kinds[touch.kind];
    return touch.kind != LimbTouch::Mouse;
}

std::string describe(const std::vector<WaitingServo>& servos) {
    std::string text;
    for (const WaitingServo& servo : servos) {
        text += std::string(text.empty() ? "" : "; ") + jointName(servo.joint) + " " +
                "XYZ"[servo.axis] + " " + std::to_string(servo.degreesToGo) + " (";
        for (const LimbTouch& touch : servo.touches)
            text += std::to_string(int(touch.kind)) + ":" + std::to_string(touch.figure) + " ";
        text += ")";
    }
    return text;
}

// A state of the scene, the animation started on its active figure and the frames watched
// after it, with what the snapshot must say of it.
struct FillCase {
    const char* name;
    std::function<void(SceneUnderTest&)> reach;  // ends with the animation started
    int frames;
    const char* animation;  // the name the snapshot gives it at the first frame watched
    int activeFigure, figureCount;
    bool mouse;  // the grab holds the right lower arm
    bool waits;  // some axis waits on some frame (the idle figure's never do)
    // A touch that the waiting limbs must show on three frames at least (the ground: any).
    LimbTouch::Kind held;
};

void startOnActive(SceneUnderTest& scene, const Animation* animation, int frames) {
    scene.stage.playAnimation(animation);
    scene.step(frames);
}

const FillCase kCases[] = {
    {"spawn pose", [](SceneUnderTest& s) { standingAtSpawn(s); }, 30, "", 1, 1, false, false,
     LimbTouch::Ground},
    {"walking, held by the stairs' riser",
     [](SceneUnderTest& s) {
         standingOnStep(s, 20, 7);
         startOnActive(s, Walk, 1200);
     },
     60, "walk", 1, 1, false, true, LimbTouch::Stairs},
    {"gym standing on the bench",
     [](SceneUnderTest& s) {
         standingOnBench(s, -17);
         startOnActive(s, Gym, 0);
     },
     60, "gym", 1, 1, false, true, LimbTouch::Bench},
    {"the second figure of two, gym beside the first",
     [](SceneUnderTest& s) {
         besideAnotherFigure(s, 1);
         startOnActive(s, Gym, 0);
     },
     60, "gym", 2, 2, false, true, LimbTouch::Figure},
    {"the first figure of two, gym beside the second",
     [](SceneUnderTest& s) {
         besideAnotherFigure(s, 0);
         startOnActive(s, Gym, 0);
     },
     60, "gym", 1, 2, false, true, LimbTouch::Figure},
    {"a box against a shin, jump",
     [](SceneUnderTest& s) {
         boxAgainstShin(s);
         startOnActive(s, Jump, 0);
     },
     60, "jump", 1, 1, false, true, LimbTouch::Box},
    {"the right forearm dragged by the mouse, gym",
     [](SceneUnderTest& s) {
         int x = 0, y = 0;
         standingInView(s, RightLowerArm, x, y);
         s.stage.onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
         s.stage.onMouseMotion(x + 40, y - 40);
         s.stage.playAnimation(Gym);
         stepWithCamera(s, 30);
     },
     60, "gym", 1, 1, true, true, LimbTouch::Mouse},
    {"shot in the back while walking",
     [](SceneUnderTest& s) {
         shotDuring(s, Walk, 40, 3, Spine);
         startOnActive(s, Walk, 0);
     },
     60, "walk", 1, 1, false, true, LimbTouch::Ground},
};

class HudSnapshotFill : public ::testing::TestWithParam<int> {};

TEST_P(HudSnapshotFill, TheWaitingAxesAndWhatTheirLimbsTouchAreTheWorldsFrameByFrame) {
    const FillCase& c = kCases[GetParam()];
    SceneUnderTest scene;
    c.reach(scene);
    const RagDoll& figure = *scene.stage.activeFigure();

    HudSnapshot snapshot = snapshotOf(scene.stage);
    EXPECT_EQ(snapshot.activeFigure, c.activeFigure);
    EXPECT_EQ(snapshot.figureCount, c.figureCount);
    EXPECT_EQ(snapshot.animation, c.animation);

    // The joints' angles as they measure them after each step. The solver reads the motors' angles
    // at the start of the next step, from the same transforms.
    float before[JointCount][3], now[JointCount][3];
    auto measure = [&figure](float(&angles)[JointCount][3]) {
        for (int joint = 0; joint < JointCount; ++joint) {
            figure.joints[joint]->calculateTransforms();
            for (int axis = 0; axis < 3; ++axis)
                angles[joint][axis] = figure.joints[joint]->getAngle(axis) * SIMD_DEGS_PER_RAD;
        }
    };
    measure(now);

    int held = 0, waited = 0;
    for (int frame = 0; frame < c.frames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const int keyframe = figure.keyframeIndex;
        scene.step();
        // A step that moves on to the next keyframe leaves the motors' readings of the axes that
        // the last one locked on their targets; the angles are compared on the other steps.
        const bool sameKeyframe = figure.keyframeIndex == keyframe;
        if (c.mouse)
            scene.stage.placeCamera();
        std::copy(&now[0][0], &now[0][0] + 3 * JointCount, &before[0][0]);
        measure(now);
        fillHudSnapshot(scene.stage, snapshot);
        const std::vector<WaitingAxis> axes = waitingAxes(scene, figure);
        ASSERT_EQ(snapshot.waiting.size(), axes.size())
            << describe(snapshot.waiting) << " against " << describe(axes);
        waited += !axes.empty();
        bool heldNow = false;
        for (size_t i = 0; i < axes.size(); ++i) {
            const WaitingServo& servo = snapshot.waiting[i];
            ASSERT_EQ(servo.joint, axes[i].joint);
            ASSERT_EQ(servo.axis, axes[i].axis);
            // The player's reading, the angle before the step, and the tests' after it.
            const float moved =
                std::fabs(now[servo.joint][servo.axis] - before[servo.joint][servo.axis]);
            if (sameKeyframe) {
                EXPECT_NEAR(servo.degreesToGo, axes[i].degreesToGo, moved + 0.01f)
                    << jointName(servo.joint);
            }
            EXPECT_TRUE(snapshot.joints[servo.joint][servo.axis].driven) << jointName(servo.joint);

            std::set<Touch> contacts, expected;
            for (const LimbTouch& touch : servo.touches) {
                Touch kind = Touch::Ground;
                if (asContact(touch, kind))
                    contacts.insert(kind);
                heldNow = heldNow || touch.kind == c.held;
                if (touch.kind == LimbTouch::Figure) {
                    EXPECT_NE(touch.figure, c.activeFigure) << "its own bodies are no touch";
                    EXPECT_EQ(touch.figure, 3 - c.activeFigure) << "the other of the two";
                }
                EXPECT_EQ(std::count(servo.touches.begin(), servo.touches.end(), touch), 1)
                    << "each touch once: " << describe(snapshot.waiting);
            }
            for (Touch touch : axes[i].touches)
                if (touch != Touch::OwnBody)
                    expected.insert(touch);
            EXPECT_EQ(contacts, expected)
                << describe(snapshot.waiting) << " against " << describe(axes);

            // The grab holds the right forearm: the right arm's joints name it first, no other.
            const bool rightArm = servo.joint == RightShoulder || servo.joint == RightElbow;
            const bool mouse =
                !servo.touches.empty() && servo.touches.front().kind == LimbTouch::Mouse;
            EXPECT_EQ(mouse, c.mouse && rightArm) << describe(snapshot.waiting);
        }
        held += heldNow;

        // Every joint's angles as the solver read them, before the step: the joints' own reading
        // then, or for an axis that the step locked, the angle it was locked on.
        for (int joint = 0; joint < JointCount; ++joint) {
            for (int axis = 0; axis < 3; ++axis) {
                const ServoAxis& shown = snapshot.joints[joint][axis];
                if (!sameKeyframe || !shown.moves || (shown.locked && shown.angle == shown.target))
                    continue;
                const std::string where = std::string(jointName(JointIndex(joint))) + "XYZ"[axis];
                EXPECT_NEAR(shown.angle * SIMD_DEGS_PER_RAD, before[joint][axis], 0.01f) << where;
            }
        }
    }
    EXPECT_EQ(waited > 0, c.waits) << waited << " frames waited for an axis";
    if (c.held != LimbTouch::Ground) {
        EXPECT_GE(held, 3) << "the waiting limbs never touched what they should";
    }
    if (c.mouse)
        scene.stage.onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(States, HudSnapshotFill, ::testing::Range(0, int(std::size(kCases))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return testNameOf(kCases[info.param].name);
                         });

}  // namespace
