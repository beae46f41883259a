// The six built-in animations as data: one row per joint target, in play order.

#include "animation/BuiltinAnimations.h"

#include "animation/Animation.h"
#include "rig/Degrees.h"
#include "rig/RigTypes.h"

namespace {

// One joint target of one keyframe; angles in whole degrees about the joint frame's X, Y, Z.
struct TargetRow {
    int keyframe;
    float duration;
    JointIndex joint;
    int x, y, z;
    float motorForce;
};

// Walk: alternating steps with the legs only.
const TargetRow kWalk[] = {
    {0, 0.1f, RightHip, -40, 0, 0, 500000},  {0, 0.1f, RightKnee, 40, 0, 0, 500000},
    {0, 0.1f, LeftHip, 30, 0, 0, 500000},    {0, 0.1f, LeftKnee, 0, 0, 0, 500000},
    {1, 0.15f, RightHip, 0, 0, 0, 500000},   {1, 0.15f, RightKnee, 0, 0, 0, 500000},
    {1, 0.15f, LeftHip, -20, 0, 0, 500000},  {1, 0.15f, LeftKnee, 60, 0, 0, 500000},
    {2, 0.1f, RightHip, 30, 0, 0, 500000},   {2, 0.1f, RightKnee, 0, 0, 0, 500000},
    {2, 0.1f, LeftHip, -40, 0, 0, 500000},   {2, 0.1f, LeftKnee, 40, 0, 0, 500000},
    {3, 0.15f, RightHip, -20, 0, 0, 500000}, {3, 0.15f, RightKnee, 60, 0, 0, 500000},
    {3, 0.15f, LeftHip, 0, 0, 0, 500000},    {3, 0.15f, LeftKnee, 0, 0, 0, 500000},
};

// StandUp: every joint back to the rest pose, with a weak force.
const TargetRow kStandUp[] = {
    {0, 0.1f, RightHip, 0, 0, 0, 20},       {0, 0.1f, RightKnee, 0, 0, 0, 20},
    {0, 0.1f, LeftHip, 0, 0, 0, 20},        {0, 0.1f, LeftKnee, 0, 0, 0, 20},
    {0, 0.1f, PelvisSpine, 0, 0, 0, 20},    {0, 0.1f, RightShoulder, 0, 0, 81, 20},
    {0, 0.1f, LeftShoulder, 0, 0, -81, 20}, {0, 0.1f, RightElbow, 0, 0, 0, 20},
    {0, 0.1f, LeftElbow, 0, 0, 0, 20},      {0, 0.1f, SpineHead, 20, 0, 0, 20},
};

// SitDown: both thighs forward and both knees bent by a right angle.
const TargetRow kSitDown[] = {
    {0, 0.5f, RightHip, -90, 0, 0, 10},
    {0, 0.5f, RightKnee, 90, 0, 0, 10},
    {0, 0.5f, LeftHip, -90, 0, 0, 10},
    {0, 0.5f, LeftKnee, 90, 0, 0, 10},
};

// Jump: straighten the legs, crouch deeply, then stretch both legs at once with a huge force.
const TargetRow kJump[] = {
    {0, 0.25f, RightHip, 0, 0, 0, 100000},     {0, 0.25f, RightKnee, 0, 0, 0, 100000},
    {0, 0.25f, LeftHip, 0, 0, 0, 100000},      {0, 0.25f, LeftKnee, 0, 0, 0, 100000},
    {1, 0.85f, RightHip, -80, 0, 0, 100000},   {1, 0.85f, RightKnee, 130, 0, 0, 100000},
    {1, 0.85f, LeftHip, -80, 0, 0, 100000},    {1, 0.85f, LeftKnee, 130, 0, 0, 100000},
    {2, 0.01f, RightHip, 0, 0, 0, 1000000000}, {2, 0.01f, RightKnee, 0, 0, 0, 1000000000},
    {2, 0.01f, LeftHip, 0, 0, 0, 1000000000},  {2, 0.01f, LeftKnee, 0, 0, 0, 1000000000},
};

// Gym: legs apart and arms raised, then bend and twist to each side with one arm swung; it ends
// with a copy of StandUp, appended by the builder.
const TargetRow kGym[] = {
    {0, 0.3f, RightHip, 0, 0, -18, 5000000},       {0, 0.3f, RightKnee, 0, 0, 0, 5000000},
    {0, 0.3f, LeftHip, 0, 0, 18, 5000000},         {0, 0.3f, LeftKnee, 0, 0, 0, 5000000},
    {0, 0.3f, PelvisSpine, 0, 0, 0, 5000000},      {0, 0.3f, RightShoulder, 0, 0, -81, 5000000},
    {0, 0.3f, LeftShoulder, 0, 0, 81, 5000000},    {0, 0.3f, RightElbow, 0, 0, 0, 5000000},
    {0, 0.3f, LeftElbow, 0, 0, 0, 5000000},        {0, 0.3f, SpineHead, 20, 0, 0, 5000000},
    {1, 0.6f, PelvisSpine, 36, 36, 27, 5000000},   {1, 0.6f, RightShoulder, 0, -90, -180, 5000000},
    {2, 0.3f, PelvisSpine, 0, 0, 0, 5000000},      {2, 0.3f, RightShoulder, 0, 0, -81, 5000000},
    {3, 0.6f, PelvisSpine, -36, 36, -27, 5000000}, {3, 0.6f, LeftShoulder, 0, 90, 180, 5000000},
    {4, 0.3f, PelvisSpine, 0, 0, 0, 5000000},      {4, 0.3f, LeftShoulder, 0, 0, 81, 5000000},
};

// ClimbStairs: alternating high steps.
const TargetRow kClimbStairs[] = {
    {0, 0.15f, RightHip, -100, 0, 0, 500000}, {0, 0.15f, RightKnee, 100, 0, 0, 500000},
    {0, 0.15f, LeftHip, 0, 0, 0, 500000},     {0, 0.15f, LeftKnee, 0, 0, 0, 500000},
    {1, 0.25f, RightHip, 0, 0, 0, 500000},    {1, 0.25f, RightKnee, 0, 0, 0, 500000},
    {1, 0.25f, LeftHip, -50, 0, 0, 500000},   {1, 0.25f, LeftKnee, 90, 0, 0, 500000},
    {2, 0.15f, RightHip, 0, 0, 0, 500000},    {2, 0.15f, RightKnee, 0, 0, 0, 500000},
    {2, 0.15f, LeftHip, -100, 0, 0, 500000},  {2, 0.15f, LeftKnee, 100, 0, 0, 500000},
    {3, 0.25f, RightHip, -50, 0, 0, 500000},  {3, 0.25f, RightKnee, 90, 0, 0, 500000},
    {3, 0.25f, LeftHip, 0, 0, 0, 500000},     {3, 0.25f, LeftKnee, 0, 0, 0, 500000},
};

template <int N>
Animation* build(const TargetRow (&rows)[N], bool loop) {
    auto* animation = new Animation;
    animation->loop = loop;
    for (int first = 0; first < N;) {
        Keyframe keyframe(rows[first].duration);
        int row = first;
        for (; row < N && rows[row].keyframe == rows[first].keyframe; ++row) {
            const TargetRow& r = rows[row];
            keyframe.targets.push_back(
                JointTarget(r.joint,
                            btVector3(radiansFromDegrees(r.x), radiansFromDegrees(r.y),
                                      radiansFromDegrees(r.z)),
                            r.motorForce));
        }
        animation->keyframes.push_back(keyframe);
        first = row;
    }
    return animation;
}

}  // namespace

void buildAnimations() {
    static bool built = false;
    if (built)
        return;
    built = true;
    Walk = build(kWalk, true);
    StandUp = build(kStandUp, false);
    SitDown = build(kSitDown, false);
    Jump = build(kJump, false);
    Gym = build(kGym, false);
    appendKeyframes(*Gym, StandUp);
    ClimbStairs = build(kClimbStairs, true);
}
