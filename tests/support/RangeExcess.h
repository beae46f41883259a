#pragma once

// How far a figure's joints lie outside the angular ranges recorded when the figure was built.

#include "ragdoll/RagDoll.h"

// The angle, in degrees, of the smallest rotation that brings the joint's relative rotation (body
// B's joint frame seen from body A's) into the set of rotations its recorded limits allow. 0 when
// the joint lies within its range. Measured on the rotations themselves, so it stays sound where
// the XYZ angles are singular (a shoulder's Y axis near its 89.1-degree limit).
float degreesOutsideRange(const RagDoll& figure, JointIndex joint);

struct JointExcess {
    JointIndex joint = PelvisSpine;
    float degrees = 0;
};

// The joint that lies farthest outside its range.
JointExcess farthestOutsideRange(const RagDoll& figure);
