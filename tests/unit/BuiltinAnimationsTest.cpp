// The six built-in animations: their shape, their data and how their targets meet the rig.

#include <gtest/gtest.h>

#include "animation/Animation.h"
#include "animation/AnimationPlayer.h"
#include "ragdoll/RagDoll.h"
#include "tests/support/SceneFixture.h"
#include "tests/unit/FigureProbe.h"

namespace {

// The slot is the address of the global animation pointer, not its value. The address is fixed
// from the start, so a constant table can hold it before the scene has made the animations; a
// copied pointer could still be null here.
struct Shape {
    const char* name;
    Animation* const* slot;
    int keyframes;
    bool loop;
};

const Shape kShapes[] = {
    {"Walk", &Walk, 4, true},        {"StandUp", &StandUp, 1, false},
    {"SitDown", &SitDown, 1, false}, {"Jump", &Jump, 3, false},
    {"Gym", &Gym, 6, false},         {"ClimbStairs", &ClimbStairs, 4, true},
};

// The built-in animations exist once the scene has its first figure.
class BuiltinAnimations : public ::testing::Test {
protected:
    // The scene must be declared before the reference below, because members are initialised in
    // order and the reference reaches into the scene's first figure. Each test gets its own
    // fixture, so motor settings made in one test don't reach the next.
    SceneUnderTest scene;
    RagDoll& figure = *scene.stage.ragdolls[0];
};

// The two ASSERT checks end the test before a null slot is dereferenced or the first target of an
// empty list is read. The other checks are independent and let the loop go on, so one run reports
// all their differences.
TEST_F(BuiltinAnimations, KeyframeCountsAndLoopFlags) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        ASSERT_NE(*shape.slot, nullptr);
        EXPECT_EQ((*shape.slot)->keyframes.size(), shape.keyframes);
        EXPECT_EQ((*shape.slot)->loop, shape.loop);
        for (int k = 0; k < (*shape.slot)->keyframes.size(); ++k) {
            const Keyframe& keyframe = (*shape.slot)->keyframes[k];
            EXPECT_GT(keyframe.duration, 0.f);
            ASSERT_GT(keyframe.targets.size(), 0);
            // Within a built-in keyframe every target carries the same force.
            for (int t = 0; t < keyframe.targets.size(); ++t) {
                EXPECT_EQ(keyframe.targets[t].motorForce, keyframe.targets[0].motorForce);
                EXPECT_GE(keyframe.targets[t].joint, 0);
                EXPECT_LT(keyframe.targets[t].joint, JointCount);
            }
        }
    }
}

// The list of animations is read inside the test body, after the fixture has filled the globals,
// so plain pointers are enough here. The size check must stop the test, since the inner loop
// indexes exactly four targets.
TEST_F(BuiltinAnimations, LegAnimationsListTheLegsInOneOrder) {
    const JointIndex legs[4] = {RightHip, RightKnee, LeftHip, LeftKnee};
    for (Animation* animation : {Walk, SitDown, Jump, ClimbStairs}) {
        for (int k = 0; k < animation->keyframes.size(); ++k) {
            const Keyframe& keyframe = animation->keyframes[k];
            ASSERT_EQ(keyframe.targets.size(), 4);
            for (int t = 0; t < 4; ++t)
                EXPECT_EQ(keyframe.targets[t].joint, legs[t]) << k << "/" << t;
        }
    }
}

// The two indexes count from zero and choose the stored target; the remaining fields are what it
// must hold. The joint is therefore checked, not used for the lookup. Angles are in radians:
// -0.6981317 in Walk 0 is -40 degrees.
struct Sample {
    const char* name;
    Animation* const* slot;
    int keyframe, target;
    float duration;
    JointIndex joint;
    btVector3 angles;
    float motorForce;
};

// One target of every keyframe shape, as stored (whole degrees as the nearest float).
const Sample kSamples[] = {
    {"Walk 0", &Walk, 0, 0, 0.1f, RightHip, {-0.6981317f, 0, 0}, 500000},
    {"Walk 1", &Walk, 1, 3, 0.15f, LeftKnee, {1.0471976f, 0, 0}, 500000},
    {"Walk 2", &Walk, 2, 0, 0.1f, RightHip, {0.5235988f, 0, 0}, 500000},
    {"Walk 3", &Walk, 3, 0, 0.15f, RightHip, {-0.34906584f, 0, 0}, 500000},
    {"StandUp right shoulder", &StandUp, 0, 5, 0.1f, RightShoulder, {0, 0, 1.4137167f}, 20},
    {"StandUp head", &StandUp, 0, 9, 0.1f, SpineHead, {0.34906584f, 0, 0}, 20},
    {"SitDown", &SitDown, 0, 2, 0.5f, LeftHip, {-1.5707964f, 0, 0}, 10},
    {"Jump 1", &Jump, 1, 1, 0.85f, RightKnee, {2.268928f, 0, 0}, 100000},
    {"Jump 1 hip", &Jump, 1, 2, 0.85f, LeftHip, {-1.3962634f, 0, 0}, 100000},
    {"Jump 2", &Jump, 2, 3, 0.01f, LeftKnee, {0, 0, 0}, 1000000000},
    {"Gym 0", &Gym, 0, 0, 0.3f, RightHip, {0, 0, -0.31415927f}, 5000000},
    {"Gym 1", &Gym, 1, 0, 0.6f, PelvisSpine, {0.62831855f, 0.62831855f, 0.4712389f}, 5000000},
    {"Gym 1 arm", &Gym, 1, 1, 0.6f, RightShoulder, {0, -1.5707964f, -3.1415927f}, 5000000},
    {"Gym 3", &Gym, 3, 0, 0.6f, PelvisSpine, {-0.62831855f, 0.62831855f, -0.4712389f}, 5000000},
    {"Gym 4", &Gym, 4, 1, 0.3f, LeftShoulder, {0, 0, 1.4137167f}, 5000000},
    {"ClimbStairs 0", &ClimbStairs, 0, 1, 0.15f, RightKnee, {1.7453293f, 0, 0}, 500000},
    {"ClimbStairs 1", &ClimbStairs, 1, 2, 0.25f, LeftHip, {-0.87266463f, 0, 0}, 500000},
    {"ClimbStairs 3", &ClimbStairs, 3, 1, 0.25f, RightKnee, {1.5707964f, 0, 0}, 500000},
};

// The comparisons are exact, without a tolerance, so a table entry has to be the very float that
// is stored. Walk 1, for example, reads keyframe 1, target 3 and must find the left knee at
// 1.0471976, which is 60 degrees.
TEST_F(BuiltinAnimations, SampledTargetsHoldTheirValues) {
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        const Keyframe& keyframe = (*sample.slot)->keyframes[sample.keyframe];
        EXPECT_EQ(keyframe.duration, sample.duration);
        const JointTarget& target = keyframe.targets[sample.target];
        EXPECT_EQ(target.joint, sample.joint);
        EXPECT_EQ(target.angles, sample.angles);
        EXPECT_EQ(target.motorForce, sample.motorForce);
    }
}

// Gym's sixth keyframe, index 5, must equal StandUp's only keyframe target by target, so a change
// to StandUp's duration, angles or force has to be made in both.
TEST_F(BuiltinAnimations, GymEndsWithASeparateCopyOfStandUp) {
    const Keyframe& last = Gym->keyframes[5];
    const Keyframe& standUp = StandUp->keyframes[0];
    EXPECT_EQ(last.duration, standUp.duration);
    ASSERT_EQ(last.targets.size(), 10);
    ASSERT_EQ(standUp.targets.size(), 10);
    for (int t = 0; t < 10; ++t) {
        EXPECT_EQ(last.targets[t].joint, standUp.targets[t].joint) << t;
        EXPECT_EQ(last.targets[t].angles, standUp.targets[t].angles) << t;
        EXPECT_EQ(last.targets[t].motorForce, standUp.targets[t].motorForce) << t;
        // Every joint's StandUp target is its rest angle.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(standUp.targets[t].angles[axis],
                      restAngleOf(JointIndex(standUp.targets[t].joint), axis));
    }
    // Equal contents could also come from shared storage. Different addresses show that the two
    // keyframes own their targets separately, so writing to one leaves the other as it was.
    EXPECT_NE(&last.targets[0], &standUp.targets[0]);
    EXPECT_FALSE(Gym->loop);
}

// Pairs a stored target with the limit it leads to once the joint's range is applied. Jump's right
// knee is stored as 2.268928 (130 degrees) but takes effect as 2.1991148 (126 degrees).
struct Clamp {
    const char* name;
    Animation* const* slot;
    int keyframe;
    JointIndex joint;
    int axis;
    float takesEffectAs;
};

// Targets beyond the rig's ranges, and two that lie exactly on a range limit.
const Clamp kClamps[] = {
    {"Jump right knee", &Jump, 1, RightKnee, 0, 2.1991148f},
    {"Jump left knee", &Jump, 1, LeftKnee, 0, 2.1991148f},
    {"Gym 1 spine twist", &Gym, 1, PelvisSpine, 1, 0.4712389f},
    {"Gym 1 spine side bend", &Gym, 1, PelvisSpine, 0, 0.62831855f},
    {"Gym 1 right arm swing", &Gym, 1, RightShoulder, 1, -1.5550884f},
    {"Gym 1 right arm raise", &Gym, 1, RightShoulder, 2, -1.5707964f},
    {"Gym 3 spine twist", &Gym, 3, PelvisSpine, 1, 0.4712389f},
    {"Gym 3 spine side bend", &Gym, 3, PelvisSpine, 0, -0.62831855f},
    {"Gym 3 left arm swing", &Gym, 3, LeftShoulder, 1, 1.5550884f},
    {"Gym 3 left arm raise", &Gym, 3, LeftShoulder, 2, 1.5707964f},
};

// Applied to the figure in its rest pose, each target opens the axis up to the clamped value.
TEST_F(BuiltinAnimations, OutOfRangeTargetsAreClampedAsTheyTakeEffect) {
    // A new scene for each entry puts the figure back in its rest pose. With a shared figure,
    // limits and motors left by the previous keyframe would mix with those being checked.
    for (const Clamp& clamp : kClamps) {
        SCOPED_TRACE(clamp.name);
        SceneUnderTest fresh;
        RagDoll& rested = *fresh.stage.ragdolls[0];
        EXPECT_FALSE(
            applyKeyframe((*clamp.slot)->keyframes[clamp.keyframe], rested.jointRanges, 1.f));
        const btRotationalLimitMotor& motor = motorOf(rested, clamp.joint, clamp.axis);
        // The motor has to be running before its velocity is read, because the sign of that
        // velocity decides which limit is compared.
        ASSERT_TRUE(motor.m_enableMotor);
        // The axis opens from its present angle towards the target, so the target is the low limit
        // when the motor turns negative and the high limit otherwise. Gym's right arm raise starts
        // at the rest angle 1.4137167 with a stored target of -3.1415927, so it turns negative and
        // its low limit must be -1.5707964.
        const float targetSide = motor.m_targetVelocity < 0 ? motor.m_loLimit : motor.m_hiLimit;
        EXPECT_EQ(targetSide, clamp.takesEffectAs);
    }
}

TEST_F(BuiltinAnimations, JumpStretchesTheLegsAtTwoHundredTimesTheRemainingAngle) {
    // As if crouched: hips forward, knees bent.
    motorOf(figure, RightHip, 0).m_currentPosition = -1.3962634f;
    // The left leg gets slightly different angles from the right, so a velocity worked out from
    // the other leg's joint would show. No simulation step follows, so these hand-set positions
    // are what applyKeyframe reads.
    motorOf(figure, LeftHip, 0).m_currentPosition = -1.3f;
    motorOf(figure, RightKnee, 0).m_currentPosition = 2.1991148f;
    motorOf(figure, LeftKnee, 0).m_currentPosition = 2.0f;
    // Jump's last keyframe lasts 0.01 and aims at angle 0, so the remaining angle is the whole
    // current position with its sign reversed.
    EXPECT_FALSE(applyKeyframe(Jump->keyframes[2], figure.jointRanges, 1.f));
    const struct {
        JointIndex joint;
        double from;
    } legs[] = {
        {RightHip, -1.3962634f}, {LeftHip, -1.3f}, {RightKnee, 2.1991148f}, {LeftKnee, 2.0f}};
    for (const auto& leg : legs) {
        // Twice the remaining angle over a duration of 0.01 is a factor of 200: the right hip at
        // -1.3962634 gets about +279.25 and the right knee at 2.1991148 about -439.82. The first
        // check divides by the duration as the float holds it, the second uses the round factor;
        // both must agree within float rounding.
        SCOPED_TRACE(leg.joint);
        const btRotationalLimitMotor& motor = motorOf(figure, leg.joint, 0);
        EXPECT_TRUE(motor.m_enableMotor);
        EXPECT_FLOAT_EQ(motor.m_targetVelocity, float(-leg.from / double(0.01f) * 2));
        EXPECT_FLOAT_EQ(motor.m_targetVelocity, float(-200.0 * leg.from));
        EXPECT_EQ(motor.m_maxMotorForce, motorForceSetting(1000000000.f));
    }
}

// The figure already stands at every StandUp target, so there is nothing to move: play reports
// false, and no animation stays active to be advanced later.
TEST_F(BuiltinAnimations, StandUpFromTheRestPoseIsFinishedAtOnce) {
    EXPECT_FALSE(figure.play(StandUp));
    EXPECT_FALSE(figure.playing);
    EXPECT_EQ(figure.activeAnimation(), nullptr);
    EXPECT_EQ(figure.keyframeIndex, 0);
    for (int j = 0; j < JointCount; ++j)
        for (int axis = 0; axis < 3; ++axis) {
            const btRotationalLimitMotor& motor = motorOf(figure, JointIndex(j), axis);
            // A finished axis has its motor off and both limits on the rest angle. Equal limits
            // lock an axis in Bullet, so the joint is held by its limits and not by motor force.
            EXPECT_FALSE(motor.m_enableMotor);
            EXPECT_EQ(motor.m_loLimit, restAngleOf(JointIndex(j), axis));
            EXPECT_EQ(motor.m_hiLimit, restAngleOf(JointIndex(j), axis));
        }
}

}  // namespace
