// How far outside its range a joint lies, measured on the rotation between the joint's frames.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "ragdoll/RagDoll.h"
#include "tests/support/FigureStates.h"
#include "tests/support/RangeExcess.h"

namespace {

// Turns body B of the joint, and every body it carries, by `degrees` about the joint frame's
// axis, around the joint's pivot.
void bendBeyond(RagDoll& figure, JointIndex joint, int axis, float degrees,
                std::initializer_list<BodyPart> carried) {
    btGeneric6DofConstraint& constraint = *figure.joints[joint];
    const btTransform frameB =
        constraint.getRigidBodyB().getCenterOfMassTransform() * constraint.getFrameOffsetB();
    const btVector3 pivot = frameB.getOrigin();
    const btQuaternion turn(frameB.getBasis().getColumn(axis), degrees * SIMD_RADS_PER_DEG);
    for (BodyPart part : carried) {
        btTransform& body = figure.bodies[part]->getWorldTransform();
        body.setOrigin(pivot + quatRotate(turn, body.getOrigin() - pivot));
        body.setRotation(turn * body.getRotation());
    }
}

TEST(RangeExcess, IsZeroInTheRestPoseAndTheBendPastALimit) {
    SceneUnderTest scene;
    RagDoll& figure = standingAtSpawn(scene);
    for (int j = 0; j < JointCount; ++j)
        EXPECT_LT(degreesOutsideRange(figure, JointIndex(j)), 1.f) << j;

    // The knee's range is 0 to 126 degrees about X, and turning the shank by +t reads -t: bent
    // 100 degrees it is inside, bent 30 degrees the other way it is 30 degrees out.
    bendBeyond(figure, RightKnee, 0, -100, {RightLowerLeg});
    EXPECT_LT(degreesOutsideRange(figure, RightKnee), 1.f);
    bendBeyond(figure, RightKnee, 0, 130, {RightLowerLeg});
    const float knee = degreesOutsideRange(figure, RightKnee);
    EXPECT_NEAR(knee, 30.f, 1.5f);
    EXPECT_NEAR(farthestOutsideRange(figure).degrees, knee, 1e-4f);
    EXPECT_EQ(farthestOutsideRange(figure).joint, RightKnee);
}

TEST(RangeExcess, StaysSoundWhereTheShoulderReadsNearlyNinetyDegreesOnY) {
    SceneUnderTest scene;
    RagDoll& figure = standingAtSpawn(scene);
    // Swung forward to 85 degrees, inside the 89.1-degree limit, and then 10 degrees past it.
    bendBeyond(figure, RightShoulder, 1, 85, {RightUpperArm, RightLowerArm});
    const float inside = degreesOutsideRange(figure, RightShoulder);
    bendBeyond(figure, RightShoulder, 1, 15, {RightUpperArm, RightLowerArm});
    const float beyond = degreesOutsideRange(figure, RightShoulder);
    EXPECT_LT(inside, 2.f);
    EXPECT_GT(beyond, 5.f);
    EXPECT_LT(beyond, 16.f);
}

}  // namespace
