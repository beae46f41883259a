#pragma once

#include <LinearMath/btAlignedObjectArray.h>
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

// One step of an animation: the targets, reached in about `duration` seconds.
struct Keyframe {
    explicit Keyframe(float duration = 0) : duration(duration) {}
    Keyframe(const Keyframe& other);
    Keyframe& operator=(const Keyframe& other);
    ~Keyframe();

    float duration;
    btAlignedObjectArray<JointTarget> targets;
};

class Animation {
public:
    btAlignedObjectArray<Keyframe> keyframes;
    bool loop = false;
};

// Appends deep copies of all keyframes of `from` to `into`; a null `from` changes nothing.
void appendKeyframes(Animation& into, const Animation* from);

// The six built-in animations, filled once by buildAnimations when the first figure is built.
extern Animation* SitDown;
extern Animation* StandUp;
extern Animation* Jump;
extern Animation* Gym;
extern Animation* Walk;
extern Animation* ClimbStairs;
