#pragma once

#include <LinearMath/btVector3.h>

// The goal of one joint within a keyframe: an angle per rotation axis and the motor force to use.
struct JointTarget {
    JointTarget() = default;
    JointTarget(int joint, const btVector3& angles, float motorForce)
        : joint(joint), angles(angles), motorForce(motorForce) {}

    int joint = -1;  // a JointIndex
    btVector3 angles;
    float motorForce;  // <= 0 selects the joint's recorded default
};
