// The target pose: the joints' angles turned into the bodies' places, from the pelvis out along the
// joints, and the bodies' capsule axes as lines.

#include "scene/TargetPose.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "animation/Animation.h"
#include "animation/AnimationPlayer.h"
#include "ragdoll/RagDoll.h"
#include "ragdoll/RigTables.h"

namespace {

// The joint that holds `part` as its body B; JointCount for the pelvis, which no joint holds.
int jointHolding(BodyPart part) {
    for (const JointRow& row : kJointRows)
        if (row.bodyB == part)
            return row.joint;
    return JointCount;
}

}  // namespace

btMatrix3x3 rotationForAngles(const btVector3& angles) {
    // The library reads the angles from the transpose of Rx(x) * Ry(y) * Rz(z): frame B lies in
    // frame A at Rz(-z) * Ry(-y) * Rx(-x), which setEulerZYX builds from (-x, -y, -z).
    btMatrix3x3 relative;
    relative.setEulerZYX(-angles.x(), -angles.y(), -angles.z());
    return relative;
}

btVector3 anglesOfRotation(const btMatrix3x3& relative) {
    const btScalar sinY = relative[2][0];
    if (sinY >= 1 || sinY <= -1) {
        // Y at +-pi/2 leaves only X - Z or X + Z: Z is read as 0.
        const btScalar x = btAtan2(relative[1][2], relative[1][1]);
        return btVector3(x, sinY > 0 ? SIMD_HALF_PI : -SIMD_HALF_PI, 0);
    }
    return btVector3(btAtan2(-relative[2][1], relative[2][2]), btAsin(sinY),
                     btAtan2(-relative[1][0], relative[0][0]));
}

const Keyframe* playingKeyframe(const RagDoll& figure) {
    const Animation* animation = figure.activeAnimation();
    if (animation == nullptr || figure.keyframeIndex < 0 ||
        figure.keyframeIndex >= animation->keyframes.size())
        return nullptr;
    return &animation->keyframes[figure.keyframeIndex];
}

JointAngles currentAngles(const RagDoll& figure) {
    JointAngles angles;
    for (int j = 0; j < JointCount; ++j) {
        const btGeneric6DofConstraint& joint = *figure.joints[j];
        const btTransform frameA =
            figure.bodies[kJointRows[j].bodyA]->getWorldTransform() * joint.getFrameOffsetA();
        const btTransform frameB =
            figure.bodies[kJointRows[j].bodyB]->getWorldTransform() * joint.getFrameOffsetB();
        angles[j] = anglesOfRotation(frameA.getBasis().transposeTimes(frameB.getBasis()));
    }
    return angles;
}

JointAngles targetAngles(const RagDoll& figure, const Keyframe* keyframe) {
    JointAngles angles = currentAngles(figure);
    if (keyframe == nullptr)
        return angles;
    for (int t = 0; t < keyframe->targets.size(); ++t) {
        const JointTarget& target = keyframe->targets[t];
        if (target.joint < 0 || target.joint >= JointCount)
            continue;
        const JointRange& range = *figure.jointRanges[target.joint];
        for (int axis = 0; axis < 3; ++axis) {
            if (range.lower[axis] <= range.upper[axis])
                angles[target.joint][axis] = targetAngle(target, range, axis);
        }
    }
    return angles;
}

BodyPlaces placesForAngles(const RagDoll& figure, const JointAngles& angles) {
    BodyPlaces places;
    places[Pelvis] = figure.bodies[Pelvis]->getWorldTransform();
    // The joints' order is the tree's: each joint's body A is the pelvis or a body B before it.
    for (int j = 0; j < JointCount; ++j) {
        const btGeneric6DofConstraint& joint = *figure.joints[j];
        const btTransform frameA = places[kJointRows[j].bodyA] * joint.getFrameOffsetA();
        const btTransform frameB(frameA.getBasis() * rotationForAngles(angles[j]),
                                 frameA.getOrigin());
        places[kJointRows[j].bodyB] = frameB * joint.getFrameOffsetB().inverse();
    }
    return places;
}

BodyPlaces currentPlaces(const RagDoll& figure) {
    BodyPlaces places;
    for (int p = 0; p < BodyPartCount; ++p)
        places[p] = figure.bodies[p]->getWorldTransform();
    return places;
}

PoseWire wireAt(const RagDoll& figure, const BodyPlaces& places) {
    PoseWire wire;
    for (int p = 0; p < BodyPartCount; ++p) {
        const btScalar half = static_cast<const btCapsuleShape*>(figure.shapes[p])->getHalfHeight();
        const int joint = jointHolding(BodyPart(p));
        btVector3 from(0, -half, 0);
        if (joint < JointCount)
            from = figure.joints[joint]->getFrameOffsetB().getOrigin();
        const btVector3 farEnd(0, from.y() > 0 ? -half : half, 0);
        wire[p] = {places[p] * from, places[p] * farEnd};
    }
    return wire;
}

PoseWire targetPoseWire(const RagDoll& figure) {
    return wireAt(figure, placesForAngles(figure, targetAngles(figure, playingKeyframe(figure))));
}
