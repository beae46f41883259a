// The figure's bodies and joints as data.
//
// Rig frame: Y is up and the figure faces -Z, so its left side is -X. Joint angles are read in
// the library's 6DOF convention: turning body B by +t about a frame axis reads as -t.

#include "ragdoll/RigTables.h"

#include <cfloat>

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kHeld = FLT_EPSILON;  // an axis limited to [-kHeld, kHeld] is held still
const btVector3 kNoRotation(0, 0, 0);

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
     {-0.62831855f, -0.4712389f, -0.9424778f}, {0.62831855f, 0.4712389f, 1.8849556f},
     {0.f, 0.f, 0.f}},
    // SpineHead: X nod forward (+) or back (-), Z tilt sideways; the head rests bowed 20 degrees.
    {SpineHead, Spine, Head,
     {0.f, 0.30f, 0.f}, kNoRotation, {0.f, -0.14f, 0.f}, kNoRotation,
     {-0.9424779f, -kHeld, -0.9424779f}, {kHalfPi, kHeld, 0.9424779f},
     {0.34906584f, 0.f, 0.f}},
    // Hips: X swing forward (-) or back (+), Z outward.
    {LeftHip, Pelvis, LeftUpperLeg,
     {-0.18f, -0.10f, 0.f}, kNoRotation, {0.f, 0.225f, 0.f}, kNoRotation,
     {-2.0943952f, -kHeld, -kHeld}, {1.2566371f, kHeld, 0.9424779f},
     {0.f, 0.f, 0.f}},
    // Knees and elbows: X bends (+); the knee frame B sits half a lower leg above its centre.
    {LeftKnee, LeftUpperLeg, LeftLowerLeg,
     {0.f, -0.225f, 0.f}, kNoRotation, {0.f, 0.185f, 0.f}, kNoRotation,
     {-kHeld, -kHeld, -kHeld}, {2.1991148f, kHeld, kHeld},
     {0.f, 0.f, 0.f}},
    {RightHip, Pelvis, RightUpperLeg,
     {0.18f, -0.10f, 0.f}, kNoRotation, {0.f, 0.225f, 0.f}, kNoRotation,
     {-2.0943952f, -kHeld, -0.9424779f}, {1.2566371f, kHeld, kHeld},
     {0.f, 0.f, 0.f}},
    {RightKnee, RightUpperLeg, RightLowerLeg,
     {0.f, -0.225f, 0.f}, kNoRotation, {0.f, 0.185f, 0.f}, kNoRotation,
     {-kHeld, -kHeld, -kHeld}, {2.1991148f, kHeld, kHeld},
     {0.f, 0.f, 0.f}},
    // Shoulders: X twist about the arm, Y swing forward, Z raise or lower; the arms rest hanging
    // 9 degrees out from the vertical. The two frame B rotations differ in form: at spawn the left
    // shoulder reads an X angle of -pi/2 and the right one reads 0.
    {LeftShoulder, Spine, LeftUpperArm,
     {-0.2f, 0.15f, 0.f}, kNoRotation, {0.f, -0.18f, 0.f}, {kHalfPi, 0.f, -kHalfPi},
     {-2.5132742f, -kHeld, -kHalfPi}, {2.5132742f, 1.5550884f, kHalfPi},
     {0.f, 0.f, -1.4137167f}},
    {LeftElbow, LeftUpperArm, LeftLowerArm,
     {0.f, 0.18f, 0.f}, kNoRotation, {0.f, -0.14f, 0.f}, kNoRotation,
     {-kHeld, -kHeld, -kHeld}, {2.1991148f, kHeld, kHeld},
     {0.f, 0.f, 0.f}},
    {RightShoulder, Spine, RightUpperArm,
     {0.2f, 0.15f, 0.f}, kNoRotation, {0.f, -0.18f, 0.f}, {0.f, 0.f, kHalfPi},
     {-2.5132742f, -1.5550884f, -kHalfPi}, {2.5132742f, kHeld, kHalfPi},
     {0.f, 0.f, 1.4137167f}},
    {RightElbow, RightUpperArm, RightLowerArm,
     {0.f, 0.18f, 0.f}, kNoRotation, {0.f, -0.14f, 0.f}, kNoRotation,
     {-kHeld, -kHeld, -kHeld}, {2.1991148f, kHeld, kHeld},
     {0.f, 0.f, 0.f}},
};
// clang-format on

const JointIndex kJointCreationOrder[JointCount] = {
    SpineHead,   LeftShoulder, RightShoulder, LeftElbow, RightElbow,
    PelvisSpine, LeftHip,      RightHip,      LeftKnee,  RightKnee,
};
