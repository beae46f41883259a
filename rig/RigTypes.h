// The names of a figure's bodies and joints, and what the figure records of each joint's range.
#pragma once

#include <LinearMath/btVector3.h>

class btGeneric6DofConstraint;

// The eleven bodies of a figure, in array and creation order.
enum BodyPart {
    Pelvis,
    Spine,
    Head,
    LeftUpperLeg,
    LeftLowerLeg,
    RightUpperLeg,
    RightLowerLeg,
    LeftUpperArm,
    LeftLowerArm,
    RightUpperArm,
    RightLowerArm,
    BodyPartCount
};

// The ten joints, in array order; animation data names joints by this index.
enum JointIndex {
    PelvisSpine,
    SpineHead,
    LeftHip,
    LeftKnee,
    RightHip,
    RightKnee,
    LeftShoulder,
    LeftElbow,
    RightShoulder,
    RightElbow,
    JointCount
};

// A joint's angular range and default motor force, as recorded when the figure was built.
struct JointRange {
    btGeneric6DofConstraint* constraint = nullptr;
    btVector3 lower{0, 0, 0};
    btVector3 upper{0, 0, 0};
    btVector3 maxMotorForce{0, 0, 0};
};
