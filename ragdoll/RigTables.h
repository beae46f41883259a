#pragma once

#include <LinearMath/btVector3.h>

#include <vector>

#include "rig/RigTypes.h"

// The figure's build data: one row per body part and one per joint. Lengths are in units of the
// figure's scale; rotations are the three arguments of btMatrix3x3::setEulerZYX.
struct BodyPartRow {
    BodyPart part;
    float radius;
    float height;
    btVector3 position;
    btVector3 rotation;
};

struct JointRow {
    JointIndex joint;
    BodyPart bodyA;
    BodyPart bodyB;
    btVector3 originA;
    btVector3 rotationA;
    btVector3 originB;
    btVector3 rotationB;
    btVector3 lower;
    btVector3 upper;
    btVector3 restAngles;
};

// Indexed by BodyPart and by JointIndex.
extern const BodyPartRow kBodyPartRows[BodyPartCount];
extern const JointRow kJointRows[JointCount];
// The order in which the joints are created and added to the world.
extern const JointIndex kJointCreationOrder[JointCount];

// Body B of the joint and every body hanging from it, B first.
std::vector<BodyPart> bodiesBeyond(JointIndex joint);
