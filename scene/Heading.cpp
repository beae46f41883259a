/*
 * Takes the heading from two entries of the basis, or from another pair where the pitch reaches a
 * right angle.
 */
#include "scene/Heading.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btScalar.h>

#include <algorithm>
#include <cmath>

#include "ragdoll/RagDoll.h"

float headingOf(const btMatrix3x3& m) {
    // Rounding can push the entry just past 1, where asin would give NaN.
    const float s = std::clamp(-m[1][2], -1.f, 1.f);
    const float pitch = std::asin(s);
    // At a pitch of plus or minus 90 degrees m[0][2] and m[2][2] both vanish, so the first row
    // gives the angle instead.
    if (pitch < SIMD_HALF_PI) {
        if (pitch > -SIMD_HALF_PI)
            return std::atan2(m[0][2], m[2][2]);
        return -std::atan2(-m[0][1], m[0][0]);
    }
    return std::atan2(-m[0][1], m[0][0]);
}

float headingInDegrees(const RagDoll& figure) {
    return headingOf(figure.bodies[Spine]->getWorldTransform().getBasis()) * SIMD_DEGS_PER_RAD;
}
