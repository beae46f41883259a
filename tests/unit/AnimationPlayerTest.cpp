// The animation player on the real joints of a figure in the scene.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "animation/Animation.h"
#include "animation/AnimationPlayer.h"
#include "ragdoll/RagDoll.h"
#include "tests/support/SceneFixture.h"
#include "tests/unit/FigureProbe.h"

namespace {

// The right knee's lower limit is expected to be exactly minus this, as the two clamping rows of
// the table below show.
constexpr float kEps = FLT_EPSILON;
// A target velocity left over from earlier, which locking must not touch.
constexpr float kEarlierVelocity = 7.5f;

// A figure right after construction: every joint locked on its rest angle.
class Player : public ::testing::Test {
protected:
    Keyframe oneTarget(JointIndex joint, const btVector3& angles, float duration, float force) {
        Keyframe keyframe(duration);
        keyframe.targets.push_back(JointTarget(joint, angles, force));
        return keyframe;
    }

    // Must stay above the figure, which is a reference into this scene and is bound right after
    // it. Each test gets a scene of its own.
    SceneUnderTest scene;
    RagDoll& figure = *scene.stage.ragdolls[0];
};

struct ApplyCase {
    const char* name;
    JointIndex joint;
    float target;  // on X; Y and Z stay at 0, where they rest
    float duration;
    float timeScale;
    float force;
    bool locked;  // else driven
    // Expected on X. A driven axis gets the target as the limit it moves towards and keeps the
    // joint's range on the other side; a locked one gets the target as both. The speed is twice
    // the angle over the scaled duration: 2 x 0.6981317 / 0.1 = 13.962633, or half of that at time
    // scale 2. For the knee the clamped angle counts: 2 x 2.1991148 / 0.85 = 5.174388.
    float lo, hi, velocity;
    // Sixty times the target's force, so 500000 gives 30000000; a force of 0 or less gives 6.
    float motorForce;
};

// clang-format off
const ApplyCase kApplyCases[] = {
    {"driven: the RightHip example", RightHip, -0.6981317f, 0.1f, 1, 500000,
     false, -0.6981317f, 1.2566371f, -13.962633f, 30000000},
    {"a negative duration acts as its absolute value", RightHip, -0.6981317f, -0.1f, 1, 500000,
     false, -0.6981317f, 1.2566371f, -13.962633f, 30000000},
    {"a negative time scale acts as its absolute value", RightHip, -0.6981317f, 0.05f, -2, 500000,
     false, -0.6981317f, 1.2566371f, -13.962633f, 30000000},
    {"the time scale stretches the duration", RightHip, -0.6981317f, 0.1f, 2, 500000,
     false, -0.6981317f, 1.2566371f, -6.9813166f, 30000000},
    {"duration 0 locks at once", RightHip, -0.6981317f, 0, 1, 500000,
     true, -0.6981317f, -0.6981317f, kEarlierVelocity, 30000000},
    {"time scale 0 locks at once", LeftHip, 0.5235988f, 0.1f, 0, 500000,
     true, 0.5235988f, 0.5235988f, kEarlierVelocity, 30000000},
    {"under 5 degrees up locks", LeftHip, 0.087266f, 0.1f, 1, 10,
     true, 0.087266f, 0.087266f, kEarlierVelocity, 600},
    {"under 5 degrees down locks", LeftHip, -0.087266f, 0.1f, 1, 10,
     true, -0.087266f, -0.087266f, kEarlierVelocity, 600},
    {"exactly 5 degrees up drives", LeftHip, 0.08726646f, 0.1f, 1, 10,
     false, -2.0943952f, 0.08726646f, 1.7453292f, 600},
    {"exactly 5 degrees down drives", LeftHip, -0.08726646f, 0.1f, 1, 10,
     false, -0.08726646f, 1.2566371f, -1.7453292f, 600},
    {"above the range drives to the clamped limit", RightKnee, 2.268928f, 0.85f, 1, 100000,
     false, -kEps, 2.1991148f, 5.174388f, 6000000},
    {"below the range locks on the clamped limit", RightKnee, -0.5f, 0.85f, 1, 100000,
     true, -kEps, -kEps, kEarlierVelocity, 6000000},
    {"force 0 takes the recorded default", RightHip, -0.6981317f, 0.1f, 1, 0,
     false, -0.6981317f, 1.2566371f, -13.962633f, 6.0f},
    {"a negative force takes the recorded default", RightHip, -0.6981317f, 0.1f, 1, -3,
     false, -0.6981317f, 1.2566371f, -13.962633f, 6.0f},
};
// clang-format on

TEST_F(Player, ApplyingOneTargetLocksOrDrivesEachAxis) {
    for (const ApplyCase& c : kApplyCases) {
        SCOPED_TRACE(c.name);
        // Applying a keyframe changes the joint's limits, so each case starts from a figure at
        // rest.
        SceneUnderTest fresh;
        RagDoll& rested = *fresh.stage.ragdolls[0];
        btRotationalLimitMotor& x = motorOf(rested, c.joint, 0);
        x.m_targetVelocity = kEarlierVelocity;
        const Keyframe keyframe =
            oneTarget(c.joint, btVector3(c.target, 0, 0), c.duration, c.force);

        // The result is true only when no axis has to travel. Y and Z are locked in every case, so
        // X alone decides it.
        EXPECT_EQ(applyKeyframe(keyframe, rested.jointRanges, c.timeScale), c.locked);

        EXPECT_EQ(x.m_enableMotor, !c.locked);
        EXPECT_EQ(x.m_loLimit, c.lo);
        EXPECT_EQ(x.m_hiLimit, c.hi);
        // Only the speed is compared with a small rounding tolerance; the limits and the force
        // must match exactly.
        EXPECT_FLOAT_EQ(x.m_targetVelocity, c.velocity);
        EXPECT_EQ(x.m_maxMotorForce, c.motorForce);
        if (c.locked) {
            EXPECT_EQ(x.m_currentPosition, c.lo);
        }
        // Y and Z are already where the target wants them: locked there, with the same force.
        for (int axis = 1; axis < 3; ++axis) {
            const btRotationalLimitMotor& held = motorOf(rested, c.joint, axis);
            EXPECT_FALSE(held.m_enableMotor);
            EXPECT_EQ(held.m_loLimit, 0.f);
            EXPECT_EQ(held.m_hiLimit, 0.f);
            EXPECT_EQ(held.m_maxMotorForce, c.motorForce);
        }
    }
}

TEST_F(Player, AFreeAxisIsSwitchedOffAndCountsAsReached) {
    // A joint whose recorded X range is empty (lower above upper): the axis is left free.
    JointRange freeX = *figure.jointRanges[RightHip];
    freeX.lower.setX(1.f);
    freeX.upper.setX(-1.f);
    JointRange* ranges[JointCount];
    // The other joints keep their own ranges. Only the right hip's pointer is swapped for the
    // local copy, so the figure's range itself stays as it was.
    for (int j = 0; j < JointCount; ++j)
        ranges[j] = figure.jointRanges[j];
    ranges[RightHip] = &freeX;
    btRotationalLimitMotor& x = motorOf(figure, RightHip, 0);
    // The motor starts on, so that switching it off shows, and the limits and force get values of
    // their own, so that any write to them would show.
    x.m_enableMotor = true;
    x.m_loLimit = 0.25f;
    x.m_hiLimit = 0.5f;
    x.m_maxMotorForce = 3.f;

    // An ordinary axis would have to travel from 0 to -1 and the result would be false; here the
    // free axis does not hold the keyframe up.
    EXPECT_TRUE(applyKeyframe(oneTarget(RightHip, btVector3(-1, 0, 0), 0.1f, 500), ranges, 1));
    EXPECT_FALSE(x.m_enableMotor);
    EXPECT_EQ(x.m_loLimit, 0.25f);
    EXPECT_EQ(x.m_hiLimit, 0.5f);
    EXPECT_EQ(x.m_maxMotorForce, 3.f);
}

// State put on the motor before a check, and whether the axis then counts as arrived. The speed's
// sign picks the target: hi when rising or standing, lo when falling. The tolerance of 5 degrees
// is 0.0873 rad, so with hi at 1.0 a position of 0.95 has arrived and 0.9 has not. Beyond the
// target any distance counts as arrived.
struct ArrivalCase {
    const char* name;
    float velocity, lo, hi, position;
    bool arrived;
};

// clang-format off
const ArrivalCase kArrivalCases[] = {
    {"rising, within 5 degrees below the target", 2, -1, 1.0f, 0.95f, true},
    {"rising, past the target", 2, -1, 1.0f, 1.3f, true},
    {"rising, still 0.1 short", 2, -1, 1.0f, 0.9f, false},
    {"standing still counts as rising", 0, -1, 1.0f, 0.95f, true},
    {"falling, within 5 degrees above the target", -2, -1.0f, 1, -0.95f, true},
    {"falling, past the target", -2, -1.0f, 1, -1.3f, true},
    {"falling, still 0.1 short", -2, -1.0f, 1, -0.9f, false},
    {"falling, far on the other side of the upper limit", -2, -1.0f, 1, 1.5f, false},
};
// clang-format on

TEST_F(Player, ArrivalIsOneSidedAndLocksOnTheTargetLimit) {
    // The keyframe only names the joint to check. Its angle of 0 plays no part, since the target
    // is read from the motor's limits: the first case arrives at 1.0.
    const Keyframe keyframe = oneTarget(LeftHip, btVector3(0, 0, 0), 0.1f, 10);
    btRotationalLimitMotor& x = motorOf(figure, LeftHip, 0);
    for (const ArrivalCase& c : kArrivalCases) {
        SCOPED_TRACE(c.name);
        // The whole motor state is set again for each case, because an arrival in the case before
        // has locked the axis and switched its motor off.
        x.m_enableMotor = true;
        x.m_targetVelocity = c.velocity;
        x.m_loLimit = c.lo;
        x.m_hiLimit = c.hi;
        x.m_currentPosition = c.position;
        EXPECT_EQ(checkKeyframe(keyframe, figure.jointRanges, 1, 0), c.arrived);
        EXPECT_EQ(x.m_enableMotor, !c.arrived);
        const float target = c.velocity >= 0 ? c.hi : c.lo;
        if (c.arrived) {
            EXPECT_EQ(x.m_loLimit, target);
            EXPECT_EQ(x.m_hiLimit, target);
            EXPECT_EQ(x.m_currentPosition, target);
        } else {
            EXPECT_EQ(x.m_loLimit, c.lo);
            EXPECT_EQ(x.m_hiLimit, c.hi);
            EXPECT_EQ(x.m_currentPosition, c.position);
        }
    }
}

TEST_F(Player, ArrivedAxesAreLockedWhileOthersTravelOn) {
    Keyframe keyframe(0.5f);
    keyframe.targets.push_back(JointTarget(RightKnee, btVector3(1.5f, 0, 0), 10));
    keyframe.targets.push_back(JointTarget(LeftKnee, btVector3(1.5f, 0, 0), 10));
    ASSERT_FALSE(applyKeyframe(keyframe, figure.jointRanges, 1));
    // 1.0 rad short of the target, while the left knee below is only 0.05 short, which is 2.9
    // degrees and within the tolerance.
    motorOf(figure, RightKnee, 0).m_currentPosition = 0.5f;  // still travelling
    motorOf(figure, LeftKnee, 0).m_currentPosition = 1.45f;  // arrived
    EXPECT_FALSE(checkKeyframe(keyframe, figure.jointRanges, 1, 0));
    EXPECT_TRUE(motorOf(figure, RightKnee, 0).m_enableMotor);
    EXPECT_FALSE(motorOf(figure, LeftKnee, 0).m_enableMotor);
    EXPECT_EQ(motorOf(figure, LeftKnee, 0).m_loLimit, 1.5f);
    // Past the target by 0.1, which counts as arrived. The left knee's motor is already off and no
    // longer holds the keyframe back.
    motorOf(figure, RightKnee, 0).m_currentPosition = 1.6f;
    EXPECT_TRUE(checkKeyframe(keyframe, figure.jointRanges, 1, 0));
}

// An axis still travelling after its keyframe's duration is driven harder: its motor speed
// rises over one further duration to the library's approach rate (60/s x the limit's error
// reduction 0.2 = 12/s) times the angle left, and is never lowered by the wait.
TEST_F(Player, AnAxisStillTravellingAfterItsKeyframesDurationIsDrivenHarder) {
    const struct {
        float timeScale;
        int waited;   // substeps in the keyframe; 0.5 s is 30 of them at time scale 1
        // With n substeps in the scaled duration, this is (waited - n) / (n + 1), kept between 0
        // and 1. At time scale 1, n is 30, so 46 substeps give 16/31 and 61 give 1; at time scale
        // 2, n is 60, so 91 give 31/61.
        float drive;  // share of the approach rate's speed
    } cases[] = {{1, 1, 0},   {1, 30, 0}, {1, 46, 16.f / 31}, {1, 61, 1},
                 {1, 600, 1}, {2, 60, 0}, {2, 91, 31.f / 61}, {2, 121, 1}};
    for (const auto& c : cases) {
        for (float target : {1.5f, 0.3f}) {
            SCOPED_TRACE(std::to_string(c.timeScale) + " x, " + std::to_string(c.waited) +
                         " substeps, to " + std::to_string(target));
            const JointIndex knee = RightKnee;
            Keyframe keyframe = oneTarget(knee, btVector3(target, 0, 0), 0.5f, 10);
            // Applying the keyframe anew puts the speed back to the keyframe's own, which an
            // earlier round may have raised.
            ASSERT_FALSE(applyKeyframe(keyframe, figure.jointRanges, c.timeScale));
            btRotationalLimitMotor& x = motorOf(figure, knee, 0);
            const float started = x.m_targetVelocity;
            EXPECT_FALSE(checkKeyframe(keyframe, figure.jointRanges, c.timeScale, c.waited));
            const float left = target - angleOf(figure, knee, 0);
            // For a target of 1.5 at time scale 1 the axis starts at 2 x 1.5 / 0.5 = 6. After 46
            // substeps the drive asks for 16/31 x 12 x 1.5, about 9.3, and from 61 on for 18. When
            // it asks for less than the starting speed, the starting speed stays.
            const float driven = c.drive * 12 * left;
            EXPECT_NEAR(x.m_targetVelocity, std::max(started, driven), 1e-4f);
            // A later check with a shorter wait keeps the speed.
            const float reached = x.m_targetVelocity;
            EXPECT_FALSE(checkKeyframe(keyframe, figure.jointRanges, c.timeScale, 1));
            EXPECT_EQ(x.m_targetVelocity, reached);
        }
    }
}

// An animation of keyframes on the RightHip X axis, each at `angles[i]`.
Animation hipAnimation(std::initializer_list<float> angles, bool loop, float duration = 0.1f) {
    Animation animation;
    animation.loop = loop;
    for (float angle : angles) {
        Keyframe keyframe(duration);
        // Y and Z rest at 0 and are locked there, so X alone decides whether a keyframe is
        // reached.
        keyframe.targets.push_back(JointTarget(RightHip, btVector3(angle, 0, 0), 500));
        animation.keyframes.push_back(keyframe);
    }
    return animation;
}

TEST_F(Player, TheStartNeverWrapsALoopingAnimation) {
    // Every keyframe is within 5 degrees of the one before: all are reached at once.
    Animation satisfied = hipAnimation({0.f, 0.02f, 0.04f}, true);
    // The start passes over keyframes that are already reached. None needs motion here, so it ends
    // on the last one and reports that nothing plays; going back to the first, as the loop flag
    // asks, would never come to an end.
    EXPECT_FALSE(figure.play(&satisfied));
    EXPECT_FALSE(figure.playing);
    EXPECT_EQ(figure.activeAnimation(), nullptr);
    EXPECT_EQ(figure.keyframeIndex, 2);
    EXPECT_EQ(motorOf(figure, RightHip, 0).m_loLimit, 0.04f);
    EXPECT_EQ(motorOf(figure, RightHip, 0).m_hiLimit, 0.04f);
}

TEST_F(Player, TheStartStopsOnTheFirstKeyframeThatNeedsMotion) {
    // 0.02 is within the tolerance and passed at once; -0.6 is not, so the start waits there and
    // the third keyframe is not applied yet.
    Animation animation = hipAnimation({0.02f, -0.6f, 0.f}, false);
    EXPECT_TRUE(figure.play(&animation));
    EXPECT_EQ(figure.activeAnimation(), &animation);
    EXPECT_EQ(figure.keyframeIndex, 1);
    EXPECT_TRUE(motorOf(figure, RightHip, 0).m_enableMotor);
    EXPECT_EQ(motorOf(figure, RightHip, 0).m_loLimit, -0.6f);
}

TEST_F(Player, OneAdvanceAppliesAtMostOnePassOfKeyframes) {
    Animation satisfied = hipAnimation({0.f, 0.02f, 0.04f}, true);
    // The playing state is set by hand, because play would end at once on this animation, as the
    // test above shows.
    figure.animation = &satisfied;
    figure.keyframeIndex = 0;
    figure.playing = true;
    // From keyframe 0 the advance applies 1, 2 and 0 again, then stops for this substep.
    figure.updateAction(scene.world(), 1.f / 60);
    EXPECT_TRUE(figure.playing);
    EXPECT_EQ(figure.keyframeIndex, 0);
    EXPECT_EQ(motorOf(figure, RightHip, 0).m_loLimit, 0.f);
    // The next substep makes another full pass and ends on the same keyframe, still playing.
    figure.updateAction(scene.world(), 1.f / 60);
    EXPECT_TRUE(figure.playing);
    EXPECT_EQ(figure.keyframeIndex, 0);
}

TEST_F(Player, AnAnimationEndsOnItsLastKeyframeWithItsAxesLocked) {
    Animation animation = hipAnimation({-0.6f, 0.5f}, false);
    ASSERT_TRUE(figure.play(&animation));
    ASSERT_EQ(figure.keyframeIndex, 0);
    // The arrival check reads m_currentPosition, so writing it stands for the joint having moved,
    // without stepping the world.
    btRotationalLimitMotor& x = motorOf(figure, RightHip, 0);

    // Not there yet: the advance waits on keyframe 0.
    x.m_currentPosition = -0.3f;
    figure.updateAction(scene.world(), 1.f / 60);
    EXPECT_TRUE(figure.playing);
    EXPECT_EQ(figure.keyframeIndex, 0);

    // Within 0.02 of -0.6, so keyframe 0 is reached, and the same substep goes on to apply
    // keyframe 1. That drives the hip up to 0.5, with the lower limit back at the end of the
    // joint's range.
    x.m_currentPosition = -0.58f;
    figure.updateAction(scene.world(), 1.f / 60);
    EXPECT_TRUE(figure.playing);
    EXPECT_EQ(figure.keyframeIndex, 1);
    EXPECT_TRUE(x.m_enableMotor);
    EXPECT_EQ(x.m_hiLimit, 0.5f);
    EXPECT_EQ(x.m_loLimit, -2.0943952f);

    x.m_currentPosition = 0.55f;  // overshot: counts as arrived
    figure.updateAction(scene.world(), 1.f / 60);
    EXPECT_FALSE(figure.playing);
    // activeAnimation gives null once playing has stopped, though the figure keeps its animation
    // pointer and its last index.
    EXPECT_EQ(figure.activeAnimation(), nullptr);
    EXPECT_EQ(figure.animation, &animation);
    EXPECT_EQ(figure.keyframeIndex, 1);
    EXPECT_FALSE(x.m_enableMotor);
    EXPECT_EQ(x.m_loLimit, 0.5f);
    EXPECT_EQ(x.m_hiLimit, 0.5f);

    // Idle: further substeps change nothing.
    x.m_currentPosition = 0.1f;
    figure.updateAction(scene.world(), 1.f / 60);
    EXPECT_FALSE(figure.playing);
    EXPECT_EQ(x.m_loLimit, 0.5f);
}

TEST_F(Player, ALoopingAnimationGoesBackToItsFirstKeyframe) {
    Animation animation = hipAnimation({-0.6f, 0.5f}, true);
    ASSERT_TRUE(figure.play(&animation));
    btRotationalLimitMotor& x = motorOf(figure, RightHip, 0);
    x.m_currentPosition = -0.6f;
    figure.updateAction(scene.world(), 1.f / 60);
    ASSERT_EQ(figure.keyframeIndex, 1);
    // The last keyframe is reached, so the loop returns to keyframe 0. From 0.5 that needs motion
    // down to -0.6, and the pass stops there.
    x.m_currentPosition = 0.5f;
    figure.updateAction(scene.world(), 1.f / 60);
    EXPECT_TRUE(figure.playing);
    EXPECT_EQ(figure.keyframeIndex, 0);
    EXPECT_TRUE(x.m_enableMotor);
    EXPECT_EQ(x.m_loLimit, -0.6f);
}

TEST_F(Player, EmptyAnimationsKeyframesWithoutTargetsAndBadIndices) {
    Animation empty;
    // A value no keyframe has, to show that an empty animation is reported as finished without its
    // index being touched.
    int index = 7;
    int waited = 0;
    EXPECT_TRUE(beginAnimation(empty, figure.jointRanges, index, waited, 1));
    EXPECT_EQ(index, 7);
    EXPECT_TRUE(advanceAnimation(empty, figure.jointRanges, index, waited, 1));
    EXPECT_EQ(index, 7);

    Animation blank;
    blank.keyframes.push_back(Keyframe(0.5f));
    blank.keyframes.push_back(Keyframe(0.5f));
    EXPECT_FALSE(figure.play(&blank));  // passed at once
    EXPECT_EQ(figure.keyframeIndex, 1);

    Animation animation = hipAnimation({-0.6f}, false);
    // With a single keyframe only index 0 is valid. Outside it the advance reports the end, leaves
    // the index alone and applies nothing.
    for (int outside : {-1, 1, 5}) {
        index = outside;
        EXPECT_TRUE(advanceAnimation(animation, figure.jointRanges, index, waited, 1));
        EXPECT_EQ(index, outside);
    }
    EXPECT_FALSE(motorOf(figure, RightHip, 0).m_enableMotor);  // nothing was applied

    figure.animation = nullptr;
    figure.playing = true;  // a start without an animation changes nothing
    // Reported as finished, like an empty animation; the index is still the 1 left by the blank
    // animation above.
    EXPECT_TRUE(figure.startAnimation());
    EXPECT_EQ(figure.keyframeIndex, 1);
}

TEST_F(Player, AJointHeldBackKeepsTheFigureInItsKeyframe) {
    scene.step(120);  // standing on the ground
    // The left shank is pinned where it stands, and the pelvis cannot pitch: the left knee
    // cannot bend, however strong its motor.
    figure.bodies[LeftLowerLeg]->setAngularFactor(0);
    figure.bodies[LeftLowerLeg]->setLinearFactor(btVector3(0, 0, 0));
    // A zero factor keeps forces and impulses from changing the velocity but does not remove what
    // is already there, so the shank would drift on without this.
    figure.bodies[LeftLowerLeg]->setLinearVelocity(btVector3(0, 0, 0));
    Animation animation = hipAnimation({}, false);
    Keyframe bend(0.5f);
    bend.targets.push_back(JointTarget(LeftKnee, btVector3(1.5f, 0, 0), 500000));
    // The same bend twice: if the first were wrongly taken as reached, the index would move to 1
    // and show it.
    animation.keyframes.push_back(bend);
    animation.keyframes.push_back(bend);
    ASSERT_TRUE(figure.play(&animation));
    // Ten seconds against a keyframe of half a second, so the harder drive for late axes has long
    // been at its full strength and still must not end the wait.
    scene.step(600);
    EXPECT_TRUE(figure.playing);
    EXPECT_EQ(figure.keyframeIndex, 0);
    EXPECT_TRUE(motorOf(figure, LeftKnee, 0).m_enableMotor);
    EXPECT_LT(angleOf(figure, LeftKnee, 0), 1.5f - angleTolerance);
}

}  // namespace
