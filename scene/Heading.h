#pragma once

#include <LinearMath/btMatrix3x3.h>

// Degrees per radian, as the camera uses it.
constexpr float kRadiansToDegrees = 57.2957763671875f;

// The heading of a body with the given basis, in radians: its turn about the vertical axis,
// read from the basis's Euler decomposition.
float headingOf(const btMatrix3x3& basis);
