#pragma once

#include <LinearMath/btAlignedObjectArray.h>

#include "animation/JointTarget.h"

// One step of an animation: the targets, reached in about `duration` seconds.
struct Keyframe {
    explicit Keyframe(float duration = 0) : duration(duration) {}
    Keyframe(const Keyframe& other);
    Keyframe& operator=(const Keyframe& other);
    ~Keyframe();

    float duration;
    btAlignedObjectArray<JointTarget> targets;
};
