// The joints' names as the rig's tables and the animation files write them.
#pragma once

#include <cstring>

#include "rig/RigTypes.h"

inline constexpr const char* kJointNames[JointCount] = {
    "PelvisSpine", "SpineHead",    "LeftHip",   "LeftKnee",      "RightHip",
    "RightKnee",   "LeftShoulder", "LeftElbow", "RightShoulder", "RightElbow"};

// "RightHip" for RightHip.
inline const char* jointName(JointIndex joint) {
    return kJointNames[joint];
}

// The joint that `name` names, or JointCount for none.
inline JointIndex jointNamed(const char* name) {
    for (int j = 0; j < JointCount; ++j)
        if (std::strcmp(kJointNames[j], name) == 0)
            return JointIndex(j);
    return JointCount;
}
