#include "tests/support/RangeExcess.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace {

// The rotation whose XYZ angles the joint reads.
btMatrix3x3 rotationOfAngles(const btVector3& angles) {
    const btMatrix3x3 x(btQuaternion(btVector3(1, 0, 0), angles.x()));
    const btMatrix3x3 y(btQuaternion(btVector3(0, 1, 0), angles.y()));
    const btMatrix3x3 z(btQuaternion(btVector3(0, 0, 1), angles.z()));
    return x * y * z;
}

// The angle in radians of the rotation between a and b.
double angleBetweenRotations(const btMatrix3x3& a, const btMatrix3x3& b) {
    btQuaternion difference;
    (a.transpose() * b).getRotation(difference);
    const double vector = btVector3(difference.x(), difference.y(), difference.z()).length();
    return 2 * std::atan2(vector, std::fabs(double(difference.w())));
}

btVector3 clamped(const btVector3& angles, const btVector3& lower, const btVector3& upper) {
    btVector3 result = angles;
    result.setMax(lower);
    result.setMin(upper);
    return result;
}

// A pattern search over the box of allowed angles, from `start`, for the allowed rotation
// nearest `relative`.
double nearestAllowed(const btMatrix3x3& relative, btVector3 start, const btVector3& lower,
                      const btVector3& upper) {
    btVector3 best = clamped(start, lower, upper);
    double bestAngle = angleBetweenRotations(relative, rotationOfAngles(best));
    for (double step = 0.3; step > 1e-5; step /= 2) {
        for (bool improved = true; improved;) {
            improved = false;
            for (int axis = 0; axis < 3; ++axis) {
                for (double sign : {-1.0, 1.0}) {
                    btVector3 trial = best;
                    trial[axis] = btScalar(trial[axis] + sign * step);
                    trial = clamped(trial, lower, upper);
                    const double angle = angleBetweenRotations(relative, rotationOfAngles(trial));
                    if (angle < bestAngle - 1e-9) {
                        best = trial;
                        bestAngle = angle;
                        improved = true;
                    }
                }
            }
        }
    }
    return bestAngle;
}

}  // namespace

float degreesOutsideRange(const RagDoll& figure, JointIndex joint) {
    const JointRange& range = *figure.jointRanges[joint];
    const btGeneric6DofConstraint& constraint = *range.constraint;
    const btMatrix3x3 frameA = constraint.getRigidBodyA().getCenterOfMassTransform().getBasis() *
                               constraint.getFrameOffsetA().getBasis();
    const btMatrix3x3 frameB = constraint.getRigidBodyB().getCenterOfMassTransform().getBasis() *
                               constraint.getFrameOffsetB().getBasis();
    // The joint reads its angles from the transpose of B's frame seen from A's.
    const btMatrix3x3 relative = (frameA.transpose() * frameB).transpose();

    // An axis whose lower limit exceeds its upper one is free: any angle is allowed.
    btVector3 lower = range.lower, upper = range.upper;
    for (int axis = 0; axis < 3; ++axis) {
        if (lower[axis] > upper[axis]) {
            lower[axis] = -SIMD_PI;
            upper[axis] = SIMD_PI;
        }
    }
    // Both readings of the relative rotation as XYZ angles start a search: near |Y| = 90
    // degrees they differ in X and Z by about half a turn.
    const btScalar x = btAtan2(-relative[1][2], relative[2][2]);
    const btScalar y = btAsin(btClamped(relative[0][2], btScalar(-1), btScalar(1)));
    const btScalar z = btAtan2(-relative[0][1], relative[0][0]);
    const btVector3 first(x, y, z);
    const btVector3 second(x + SIMD_PI, SIMD_PI - y, z + SIMD_PI);
    double best = nearestAllowed(relative, first, lower, upper);
    auto wrapped = [](btVector3 v) {
        for (int axis = 0; axis < 3; ++axis)
            v[axis] = btNormalizeAngle(v[axis]);
        return v;
    };
    best = std::min(best, nearestAllowed(relative, wrapped(second), lower, upper));
    return float(best * SIMD_DEGS_PER_RAD);
}

JointExcess farthestOutsideRange(const RagDoll& figure) {
    JointExcess farthest;
    for (int j = 0; j < JointCount; ++j) {
        const float degrees = degreesOutsideRange(figure, JointIndex(j));
        if (degrees > farthest.degrees)
            farthest = {JointIndex(j), degrees};
    }
    return farthest;
}
