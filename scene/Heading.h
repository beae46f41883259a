#pragma once

#include <LinearMath/btMatrix3x3.h>

class RagDoll;

// The heading of a body with the given basis, in radians: its turn about the vertical axis,
// read from the basis's Euler decomposition.
float headingOf(const btMatrix3x3& basis);

// The heading of a figure, in degrees: that of its spine.
float headingInDegrees(const RagDoll& figure);
