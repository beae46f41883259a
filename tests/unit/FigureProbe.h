#pragma once

#include <btBulletDynamicsCommon.h>

#include "animation/Animation.h"
#include "ragdoll/RagDoll.h"

// Small readings of a figure shared by the figure tests.

inline btVector3 centreOf(const RagDoll& figure, BodyPart part) {
    return figure.bodies[part]->getWorldTransform().getOrigin();
}

inline float heightOf(const RagDoll& figure, BodyPart part) {
    return centreOf(figure, part).y();
}

// The joint's current angle on `axis` in the library's convention.
inline float angleOf(const RagDoll& figure, JointIndex joint, int axis) {
    figure.joints[joint]->calculateTransforms();
    return figure.joints[joint]->getAngle(axis);
}

inline btRotationalLimitMotor& motorOf(const RagDoll& figure, JointIndex joint, int axis) {
    return *figure.joints[joint]->getRotationalLimitMotor(axis);
}

// The rest angle of each joint axis, in the library's angle convention.
inline float restAngleOf(JointIndex joint, int axis) {
    if (joint == SpineHead && axis == 0)
        return 0.34906584f;
    if (joint == LeftShoulder && axis == 2)
        return -1.4137167f;
    if (joint == RightShoulder && axis == 2)
        return 1.4137167f;
    return 0.f;
}
