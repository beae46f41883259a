// The figure's bodies and joints as data.
//
// Rig frame: Y is up and the figure faces -Z, so its left side is -X. Joint angles are read in
// the library's 6DOF convention: turning body B by +t about a frame axis reads as -t.

#include "ragdoll/RigTables.h"

#include <LinearMath/btScalar.h>

#include <cfloat>

#include "rig/Degrees.h"

namespace {

constexpr float kHalfPi = SIMD_HALF_PI;
constexpr float kHeld = FLT_EPSILON;  // an axis limited to [-kHeld, kHeld] is held still
const btVector3 kNoRotation(0, 0, 0);
// 54 degrees as some joints hold it: the single-precision product 0.3 x pi, one unit in the last
// place above the nearest float of 54 degrees (which the spine's lower Z limit uses).
constexpr float k54 = 0.9424779f;

constexpr float deg(double degrees) {
    return radiansFromDegrees(degrees);
}

}  // namespace

// clang-format off
const BodyPartRow kBodyPartRows[BodyPartCount] = {
    // part            radius height  position               rotation (setEulerZYX)
    {Pelvis,           0.15f, 0.20f, {0.f,   1.0f,  0.f},  kNoRotation},
    {Spine,            0.15f, 0.28f, {0.f,   1.2f,  0.f},  kNoRotation},
    {Head,             0.10f, 0.05f, {0.f,   1.6f,  0.f},  kNoRotation},
    {LeftUpperLeg,     0.07f, 0.45f, {-0.18f, 0.65f, 0.f}, kNoRotation},
    {LeftLowerLeg,     0.05f, 0.37f, {-0.18f, 0.2f,  0.f}, kNoRotation},
    {RightUpperLeg,    0.07f, 0.45f, {0.18f, 0.65f, 0.f},  kNoRotation},
    {RightLowerLeg,    0.05f, 0.37f, {0.18f, 0.2f,  0.f},  kNoRotation},
    // The arms are spawned horizontal and swing down into the rest pose in the first steps.
    {LeftUpperArm,     0.05f, 0.33f, {-0.35f, 1.45f, 0.f}, {0.f, 0.f, kHalfPi}},
    {LeftLowerArm,     0.04f, 0.25f, {-0.7f, 1.45f, 0.f},  {0.f, 0.f, kHalfPi}},
    {RightUpperArm,    0.05f, 0.33f, {0.35f, 1.45f, 0.f},  {0.f, 0.f, -kHalfPi}},
    {RightLowerArm,    0.04f, 0.25f, {0.7f,  1.45f, 0.f},  {0.f, 0.f, -kHalfPi}},
};

const JointRow kJointRows[JointCount] = {
    // PelvisSpine: X side bend, Y twist, Z bend forward (+) or back (-).
    {PelvisSpine, Pelvis, Spine,
     {0.f, 0.15f, 0.f}, {0.f, kHalfPi, 0.f}, {0.f, -0.15f, 0.f}, {0.f, kHalfPi, 0.f},
     {deg(-36), deg(-27), deg(-54)}, {deg(36), deg(27), deg(108)},
     {0.f, 0.f, 0.f}},
    // SpineHead: X nod forward (+) or back (-), Z tilt sideways; the head rests bowed 20 degrees.
    {SpineHead, Spine, Head,
     {0.f, 0.30f, 0.f}, kNoRotation, {0.f, -0.14f, 0.f}, kNoRotation,
     {-k54, -kHeld, -k54}, {deg(90), kHeld, k54},
     {deg(20), 0.f, 0.f}},
    // Hips: X swing forward (-) or back (+), Z outward.
    {LeftHip, Pelvis, LeftUpperLeg,
     {-0.18f, -0.10f, 0.f}, kNoRotation, {0.f, 0.225f, 0.f}, kNoRotation,
     {deg(-120), -kHeld, -kHeld}, {deg(72), kHeld, k54},
     {0.f, 0.f, 0.f}},
    // Knees and elbows: X bends (+); the knee frame B sits half a lower leg above its centre.
    {LeftKnee, LeftUpperLeg, LeftLowerLeg,
     {0.f, -0.225f, 0.f}, kNoRotation, {0.f, 0.185f, 0.f}, kNoRotation,
     {-kHeld, -kHeld, -kHeld}, {deg(126), kHeld, kHeld},
     {0.f, 0.f, 0.f}},
    {RightHip, Pelvis, RightUpperLeg,
     {0.18f, -0.10f, 0.f}, kNoRotation, {0.f, 0.225f, 0.f}, kNoRotation,
     {deg(-120), -kHeld, -k54}, {deg(72), kHeld, kHeld},
     {0.f, 0.f, 0.f}},
    {RightKnee, RightUpperLeg, RightLowerLeg,
     {0.f, -0.225f, 0.f}, kNoRotation, {0.f, 0.185f, 0.f}, kNoRotation,
     {-kHeld, -kHeld, -kHeld}, {deg(126), kHeld, kHeld},
     {0.f, 0.f, 0.f}},
    // Shoulders: X twist about the arm, Y swing forward, Z raise or lower; the arms rest hanging
    // 9 degrees out from the vertical. The two frame B rotations differ in form: at spawn the left
    // shoulder reads an X angle of -pi/2 and the right one reads 0.
    {LeftShoulder, Spine, LeftUpperArm,
     {-0.2f, 0.15f, 0.f}, kNoRotation, {0.f, -0.18f, 0.f}, {kHalfPi, 0.f, -kHalfPi},
     {deg(-144), -kHeld, deg(-90)}, {deg(144), deg(89.1), deg(90)},
     {0.f, 0.f, deg(-81)}},
    {LeftElbow, LeftUpperArm, LeftLowerArm,
     {0.f, 0.18f, 0.f}, kNoRotation, {0.f, -0.14f, 0.f}, kNoRotation,
     {-kHeld, -kHeld, -kHeld}, {deg(126), kHeld, kHeld},
     {0.f, 0.f, 0.f}},
    {RightShoulder, Spine, RightUpperArm,
     {0.2f, 0.15f, 0.f}, kNoRotation, {0.f, -0.18f, 0.f}, {0.f, 0.f, kHalfPi},
     {deg(-144), deg(-89.1), deg(-90)}, {deg(144), kHeld, deg(90)},
     {0.f, 0.f, deg(81)}},
    {RightElbow, RightUpperArm, RightLowerArm,
     {0.f, 0.18f, 0.f}, kNoRotation, {0.f, -0.14f, 0.f}, kNoRotation,
     {-kHeld, -kHeld, -kHeld}, {deg(126), kHeld, kHeld},
     {0.f, 0.f, 0.f}},
};
// clang-format on

const JointIndex kJointCreationOrder[JointCount] = {
    SpineHead,   LeftShoulder, RightShoulder, LeftElbow, RightElbow,
    PelvisSpine, LeftHip,      RightHip,      LeftKnee,  RightKnee,
};

std::vector<BodyPart> bodiesBeyond(JointIndex joint) {
    std::vector<BodyPart> parts{kJointRows[joint].bodyB};
    for (size_t i = 0; i < parts.size(); ++i)
        for (const JointRow& row : kJointRows)
            if (row.bodyA == parts[i])
                parts.push_back(row.bodyB);
    return parts;
}
