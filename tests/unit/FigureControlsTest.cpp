/*
 * Calls the stage's key handlers directly and checks what they do to the active figure, its
 * animation and the camera. The handlers receive only a key and a mouse position, so press and
 * release first set the modifier state that goes with the key. Time passes only when a test steps
 * the scene; between two steps a change in the figure can come only from a handler. Keyframe index
 * and joint limits together tell an animation that goes on from one started over, and the spine's
 * heading is compared with the camera's azimuth to tell whether the view follows.
 */
#include <GL/freeglut.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "animation/Animation.h"
#include "app/GlutSession.h"
#include "app/InputCodes.h"
#include "ragdoll/RagDoll.h"
#include "scene/Heading.h"
#include "tests/support/Angles.h"
#include "tests/support/SceneFixture.h"

namespace {

// The real stage with its first figure, standing after a few seconds, with a window size so
// that the camera places itself fully.
struct StageUnderTest : SceneUnderTest {
    // The steps let the figure drop from its spawn height and come to stand before a test touches
    // it.
    StageUnderTest() {
        stage.camera().setScreenSize(640, 480);
        step(60);
    }
    // The modifier state lives outside the scene and would outlast it, so a SHIFT left set here
    // would reach the keys of the next test.
    ~StageUnderTest() { glut_session::setOfflineModifiers(0); }

    // Needs an active figure, because the pointer is dereferenced unchecked. A test that points
    // activeRagdoll past the roster has to read stage.ragdolls itself.
    RagDoll& figure() { return *stage.activeFigure(); }
    btRigidBody& pelvis() { return *figure().bodies[Pelvis]; }
    // The modifiers stay set after the call, until the next press or release replaces them; a
    // direct call of stage.onKey in between runs under them.
    void press(int key, int modifiers = 0) {
        glut_session::setOfflineModifiers(modifiers);
        stage.onSpecialKey(key, 0, 0);
    }
    void release(int key, int modifiers = 0) {
        glut_session::setOfflineModifiers(modifiers);
        stage.onSpecialKeyUp(key, 0, 0);
    }
    // Holds LEFT for a number of frames: the figure turns to its left.
    void turnLeft(int frames) {
        // One press only sets the pelvis's angular velocity, which the joints and the ground then
        // slow down. Pressing before every step renews the 10 rad/s, which would turn it 10/60,
        // about 0.17 rad, a frame if nothing slowed it.
        for (int i = 0; i < frames; ++i) {
            press(GLUT_KEY_LEFT);
            step();
        }
    }
    // Taken from the spine and not from the pelvis that the arrows turn, because the spine is the
    // body the camera looks at and follows.
    float spineHeadingDegrees() {
        return headingOf(figure().bodies[Spine]->getWorldTransform().getBasis()) *
               SIMD_DEGS_PER_RAD;
    }
};

// The lower and upper rotational limits of every joint of a figure.
std::vector<btVector3> jointLimits(const RagDoll& figure) {
    // Joint j gives its lower limits at 2j and its upper ones at 2j + 1. Starting an animation
    // rewrites the limits of the joints it drives, so two equal lists mean that no keyframe was
    // opened in between.
    std::vector<btVector3> limits;
    for (btGeneric6DofConstraint* joint : figure.joints) {
        // Zeroed because Bullet writes only three components while comparing btVector3 values
        // includes the fourth; an unset one could make equal limits differ.
        btVector3 lower(0, 0, 0), upper(0, 0, 0);
        joint->getAngularLowerLimit(lower);
        joint->getAngularUpperLimit(upper);
        limits.push_back(lower);
        limits.push_back(upper);
    }
    return limits;
}

TEST(FigureKeys, FunctionKeysStartTheirAnimationOnReleaseOnly) {
    struct KeyCase {
        int key;
        // The address of the global pointer, so that the animation is looked up only after the
        // scene has been built.
        Animation* const* animation;
    };
    const std::vector<KeyCase> cases = {
        {GLUT_KEY_F1, &SitDown}, {GLUT_KEY_F2, &StandUp}, {GLUT_KEY_F3, &Jump},
        {GLUT_KEY_F4, &Gym},     {GLUT_KEY_F5, &Walk},    {GLUT_KEY_F6, &ClimbStairs},
    };
    for (const KeyCase& c : cases) {
        // GLUT numbers the function keys from 1, so the key code itself gives the name:
        // GLUT_KEY_F3 is 3 and reads "F3".
        SCOPED_TRACE("F" + std::to_string(c.key));
        // A scene for each key, since the check after the press needs a figure that has not been
        // given an animation yet.
        StageUnderTest scene;
        ASSERT_NE(*c.animation, nullptr);
        scene.press(c.key);
        EXPECT_EQ(scene.figure().animation, nullptr);
        scene.release(c.key);
        // Standing up from the rest pose may be over at once; the animation is set either way.
        EXPECT_EQ(scene.figure().animation, *c.animation);
        EXPECT_GE(scene.figure().keyframeIndex, 0);
        EXPECT_FLOAT_EQ(scene.figure().timeScale, 1.0f);
    }
}

TEST(FigureKeys, ReleasingTheSameKeyWhilePlayingDoesNotRestartButAfterTheEndItDoes) {
    StageUnderTest scene;
    scene.release(GLUT_KEY_F5);
    ASSERT_EQ(scene.figure().activeAnimation(), Walk);
    // Well into the walk, past its first keyframe.
    scene.step(100);
    int frames = 0;
    const int index = scene.figure().keyframeIndex;
    ASSERT_GT(index, 0) << "walking moves past its first keyframe";
    const std::vector<btVector3> limits = jointLimits(scene.figure());
    // No step separates this release from the snapshot above, so index and limits have to match
    // exactly.
    scene.release(GLUT_KEY_F5);
    EXPECT_EQ(scene.figure().keyframeIndex, index);
    EXPECT_EQ(jointLimits(scene.figure()), limits) << "the walk was started over";

    // A jump ends; then F3 starts it again from its first keyframe.
    StageUnderTest fresh;
    fresh.release(GLUT_KEY_F3);
    ASSERT_EQ(fresh.figure().activeAnimation(), Jump);
    frames = 0;
    // The bound of 1200 frames, 20 s, turns a jump that never ends into a failure below instead of
    // an endless loop.
    while (fresh.figure().activeAnimation() != nullptr && frames < 1200) {
        fresh.step();
        ++frames;
    }
    ASSERT_EQ(fresh.figure().activeAnimation(), nullptr) << "the jump ends";
    const int ended = fresh.figure().keyframeIndex;
    ASSERT_GT(ended, 0);
    fresh.release(GLUT_KEY_F3);
    EXPECT_EQ(fresh.figure().activeAnimation(), Jump);
    // The index stays at the last keyframe when an animation ends, so a smaller one proves the
    // restart.
    EXPECT_LT(fresh.figure().keyframeIndex, ended) << "started over from its first keyframe";
}

TEST(FigureKeys, UpWalksOrClimbsAndLettingGoStandsUpUnlessShiftIsHeld) {
    StageUnderTest scene;
    scene.press(GLUT_KEY_UP);
    EXPECT_EQ(scene.figure().activeAnimation(), Walk);
    scene.release(GLUT_KEY_UP, input::kShift);
    EXPECT_EQ(scene.figure().activeAnimation(), Walk);
    scene.release(GLUT_KEY_UP);
    // Reads animation, which keeps the last one started, and not activeAnimation, which is null as
    // soon as standing up is over.
    EXPECT_EQ(scene.figure().animation, StandUp);
    scene.press(GLUT_KEY_UP, input::kAlt);
    EXPECT_EQ(scene.figure().activeAnimation(), ClimbStairs);
    // Follows ALT+UP without a release, so the climb has to give way to the walk directly.
    scene.press(GLUT_KEY_UP, input::kCtrl);
    EXPECT_EQ(scene.figure().activeAnimation(), Walk) << "CTRL+UP walks; only ALT climbs";
}

TEST(FigureKeys, RepeatsOfAHeldUpGoOnWithTheWalkOrClimbAndOneReleaseStandsUp) {
    // A held key reaches the stage as one press, repeated presses and one release.
    for (int modifiers : {0, int(input::kAlt)}) {
        SCOPED_TRACE(modifiers ? "ALT+UP" : "UP");
        StageUnderTest scene;
        scene.press(GLUT_KEY_UP, modifiers);
        Animation* const going = modifiers ? ClimbStairs : Walk;
        ASSERT_EQ(scene.figure().activeAnimation(), going);
        scene.step(100);
        const int index = scene.figure().keyframeIndex;
        ASSERT_GT(index, 0) << "past its first keyframe";
        const std::vector<btVector3> limits = jointLimits(scene.figure());
        // A burst without a step in between: the player cannot advance, so any change of index or
        // limits would come from the presses.
        for (int repeat = 0; repeat < 25; ++repeat)
            scene.press(GLUT_KEY_UP, modifiers);
        EXPECT_EQ(scene.figure().keyframeIndex, index) << "a repeat started it over";
        EXPECT_EQ(jointLimits(scene.figure()), limits) << "a repeat started it over";
        // Now with time passing: 60 rounds of 2 steps are 2 s of a held key that repeats every
        // 1/30 s.
        for (int repeat = 0; repeat < 60; ++repeat) {
            scene.step(2);
            scene.press(GLUT_KEY_UP, modifiers);
            ASSERT_EQ(scene.figure().activeAnimation(), going);
        }
        // Released with the same modifiers: ALT does not keep the figure going as SHIFT does.
        scene.release(GLUT_KEY_UP, modifiers);
        EXPECT_EQ(scene.figure().animation, StandUp);
    }
}

TEST(FigureKeys, ArrowsSetThePelvisVelocitiesInItsOwnFrame) {
    StageUnderTest scene;
    // Turn the figure first so that its own frame differs from the world's.
    scene.turnLeft(20);
    // Stays valid for all three presses because the scene is not stepped between them. Multiplying
    // by it turns a vector of the pelvis's own frame into the world's.
    const btMatrix3x3 basis = scene.pelvis().getWorldTransform().getBasis();
    ASSERT_GT(std::fabs(headingOf(basis)), 0.3f);

    // A spin the other way shows that the key replaces the velocity: adding 10 to it would leave
    // about 6.
    scene.pelvis().setAngularVelocity(btVector3(0, -4, 0));
    scene.press(GLUT_KEY_LEFT);
    EXPECT_NEAR((scene.pelvis().getAngularVelocity() - basis * btVector3(0, 10, 0)).length(), 0,
                1e-4f);
    scene.press(GLUT_KEY_RIGHT);
    EXPECT_NEAR((scene.pelvis().getAngularVelocity() - basis * btVector3(0, -10, 0)).length(), 0,
                1e-4f);
    // The figure faces its own -z, so +6 along z pushes it backwards.
    scene.press(GLUT_KEY_DOWN);
    EXPECT_NEAR((scene.pelvis().getLinearVelocity() - basis * btVector3(0, 0, 6)).length(), 0,
                1e-4f);
    EXPECT_EQ(scene.figure().activeAnimation(), nullptr) << "pushes leave the animation alone";
    EXPECT_FLOAT_EQ(scene.stage.camera().getElevation(), 20)
        << "DOWN with a figure does not tilt the camera";
}

TEST(FigureKeys, ShiftedArrowsTurnAndTiltTheViewOnly) {
    StageUnderTest scene;
    // No step follows in this test, so the spin must come out exactly equal unless a handler
    // writes to it.
    const btVector3 spin = scene.pelvis().getAngularVelocity();
    // Each press moves the view by 5 degrees. The yaw offset goes from 180 to 175, and two presses
    // back make it 185; the elevation goes from 20 to 25 and then down to 15.
    scene.press(GLUT_KEY_LEFT, input::kShift);
    EXPECT_FLOAT_EQ(scene.stage.yawOffset, 175);
    scene.press(GLUT_KEY_RIGHT, input::kShift);
    scene.press(GLUT_KEY_RIGHT, input::kShift);
    EXPECT_FLOAT_EQ(scene.stage.yawOffset, 185);
    scene.press(GLUT_KEY_UP, input::kShift);
    EXPECT_FLOAT_EQ(scene.stage.camera().getElevation(), 25);
    scene.press(GLUT_KEY_DOWN, input::kShift);
    scene.press(GLUT_KEY_DOWN, input::kShift);
    EXPECT_FLOAT_EQ(scene.stage.camera().getElevation(), 15);
    EXPECT_EQ(scene.figure().activeAnimation(), nullptr);
    EXPECT_EQ(scene.pelvis().getAngularVelocity(), spin);
    // PAGE UP and PAGE DOWN zoom, with or without SHIFT.
    const float distance = scene.stage.camera().getViewDistance();
    scene.press(GLUT_KEY_PAGE_UP);
    EXPECT_NEAR(scene.stage.camera().getViewDistance(), distance - 0.4f, 1e-5f);
    scene.press(GLUT_KEY_PAGE_DOWN, input::kShift);
    EXPECT_NEAR(scene.stage.camera().getViewDistance(), distance, 1e-5f);
}

TEST(FigureKeys, EndCyclesThroughTheRosterInSpawnOrder) {
    StageUnderTest scene;
    scene.release(GLUT_KEY_END);
    EXPECT_EQ(scene.stage.activeRagdoll, 0) << "one figure stays active";
    scene.stage.onKey('e', 0, 0);
    scene.step();  // one figure a step
    scene.stage.onKey('e', 0, 0);
    ASSERT_EQ(scene.stage.ragdolls.size(), 3);
    // A new figure becomes the active one, so the cycle below starts from the last of the three
    // and wraps to 0 first.
    EXPECT_EQ(scene.stage.activeRagdoll, 2);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        scene.release(GLUT_KEY_END);
        seen.push_back(scene.stage.activeRagdoll);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
    // The keys act on the active figure only.
    scene.release(GLUT_KEY_END);
    // The four releases above ended on figure 0, so the fifth has made figure 1 active: neither
    // the first nor the newest, which a wrong choice would be likely to hit.
    scene.release(GLUT_KEY_F4);
    EXPECT_EQ(scene.stage.ragdolls[1]->activeAnimation(), Gym);
    EXPECT_EQ(scene.stage.ragdolls[0]->activeAnimation(), nullptr);
    EXPECT_EQ(scene.stage.ragdolls[2]->activeAnimation(), nullptr);
}

TEST(FigureCamera, LooksAtTheSpineFromBehindTheFigureTurningWithItsHeading) {
    StageUnderTest scene;
    scene.turnLeft(20);
    // Places the camera from the pose after the last step, so that the target can be compared
    // exactly with the spine's position.
    scene.stage.placeCamera();
    const btTransform spine = scene.figure().bodies[Spine]->getWorldTransform();
    EXPECT_EQ(scene.stage.camera().getCameraTarget(), spine.getOrigin());
    const float heading = scene.spineHeadingDegrees();
    ASSERT_GT(std::fabs(heading), 10.f);
    // The azimuth is kept from 0 up to 360, but 180 + heading need not be, so a plain difference
    // could be off by a full turn.
    EXPECT_NEAR(angleBetween(scene.stage.camera().getAzimuth(), 180 + heading), 0, 1e-3f);
    EXPECT_GE(scene.stage.camera().getAzimuth(), 0);
    EXPECT_LT(scene.stage.camera().getAzimuth(), 360);
    EXPECT_NEAR((scene.stage.camera().getCameraPosition() - spine.getOrigin()).length(),
                scene.stage.camera().getViewDistance(), 1e-3f);

    // The framework's own yaw keys have no lasting effect.
    scene.stage.onKey('l', 0, 0);
    EXPECT_NEAR(angleBetween(scene.stage.camera().getAzimuth(), 180 + heading), 0, 1e-3f);
}

// For example, with the spine at 60 degrees the followed azimuth is 240. Switched off, it stays
// 240 while the figure turns on to 110. Switched on again it must still be 240, not 290, and a
// further turn of 40 degrees takes it to 280.
TEST(FigureCamera, SwitchingHeadacheModeKeepsTheYawOfThatMoment) {
    StageUnderTest scene;
    scene.turnLeft(20);
    scene.stage.placeCamera();
    const float followed = scene.stage.camera().getAzimuth();

    scene.release(GLUT_KEY_HOME);
    EXPECT_FALSE(scene.stage.headacheMode);
    scene.stage.placeCamera();
    EXPECT_NEAR(angleBetween(scene.stage.camera().getAzimuth(), followed), 0, 1e-3f);
    // Off: the figure turns, the view does not.
    scene.turnLeft(20);
    scene.stage.placeCamera();
    EXPECT_NEAR(angleBetween(scene.stage.camera().getAzimuth(), followed), 0, 1e-3f);

    // On again: no jump at the switch, then the view follows the turns.
    scene.release(GLUT_KEY_HOME);
    EXPECT_TRUE(scene.stage.headacheMode);
    scene.stage.placeCamera();
    EXPECT_NEAR(angleBetween(scene.stage.camera().getAzimuth(), followed), 0, 1e-3f);
    const float headingBefore = scene.spineHeadingDegrees();
    scene.turnLeft(15);
    scene.stage.placeCamera();
    const float turned = angleBetween(scene.spineHeadingDegrees(), headingBefore);
    // Without a clear turn, a view that stood still would pass the next check as well.
    ASSERT_GT(std::fabs(turned), 10.f);
    EXPECT_NEAR(angleBetween(scene.stage.camera().getAzimuth(), followed), turned, 1e-3f);
}

TEST(FigureKeys, WithoutAFigureTheFigureKeysDoNothingAndUpDownTilt) {
    StageUnderTest scene;
    // The roster holds one figure, so index 5 selects none. From here on scene.figure() must not
    // be called.
    scene.stage.activeRagdoll = 5;
    scene.press(GLUT_KEY_UP);
    EXPECT_FLOAT_EQ(scene.stage.camera().getElevation(), 25);
    scene.press(GLUT_KEY_DOWN);
    EXPECT_FLOAT_EQ(scene.stage.camera().getElevation(), 20);
    scene.press(GLUT_KEY_LEFT);
    scene.release(GLUT_KEY_F1);
    scene.release(GLUT_KEY_HOME);
    scene.release(GLUT_KEY_END);
    EXPECT_TRUE(scene.stage.headacheMode);
    // END leaves even an index outside the roster as it is.
    EXPECT_EQ(scene.stage.activeRagdoll, 5);
    EXPECT_EQ(scene.stage.ragdolls[0]->activeAnimation(), nullptr);
    scene.stage.placeCamera();
    // With no heading to add, the azimuth is the initial yaw offset of 180 alone.
    EXPECT_FLOAT_EQ(scene.stage.camera().getAzimuth(), 180);
}

}  // namespace
