#pragma once

#include <LinearMath/btScalar.h>

#include "animation/Animation.h"
#include "rig/RigTypes.h"

// An axis closer than this to its target (5 degrees) counts as arrived.
constexpr float angleTolerance = 0.08726646f;

// The value written into a rotational motor's m_maxMotorForce for an animation force.
btScalar motorForceSetting(float force);

// The angle that `target` drives `axis` of its joint to: the target's angle clamped into the
// joint's recorded range (for an axis that is not free, whose lower limit is not above its upper).
btScalar targetAngle(const JointTarget& target, const JointRange& range, int axis);

// Sets the joints' limits and motors for one keyframe. True when every target was reached
// already, so that nothing was set moving.
bool applyKeyframe(const Keyframe& keyframe, JointRange* const jointRanges[JointCount],
                   float timeScale);

// Locks every listed axis that has arrived at its target; true when all have arrived. The axes
// still travelling after `substepsWaited` substeps beyond the keyframe's scaled duration are
// driven harder.
bool checkKeyframe(const Keyframe& keyframe, JointRange* const jointRanges[JointCount],
                   float timeScale, int substepsWaited);

// Applies the first keyframe, and each following one as long as the previous one was reached at
// once. True when the animation has nothing left to do. `substepsWaited` counts the substeps spent
// in the current keyframe.
bool beginAnimation(const Animation& animation, JointRange* const jointRanges[JointCount],
                    int& keyframeIndex, int& substepsWaited, float timeScale);

// The step of one simulation substep: moves on when the current keyframe has been reached,
// applying at most as many keyframes as the animation has. True when the animation has ended.
bool advanceAnimation(const Animation& animation, JointRange* const jointRanges[JointCount],
                      int& keyframeIndex, int& substepsWaited, float timeScale);
