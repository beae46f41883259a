/*
 * Takes the yaw from two matrix entries, or from another pair at a pitch of ±90 degrees, where the
 * first two vanish.
 */
#include "scene/Heading.h"

#include <LinearMath/btScalar.h>

#include <algorithm>
#include <cmath>

float headingOf(const btMatrix3x3& m) {
    // Rounding can push the entry past 1, where asin gives NaN.
    const float s = std::clamp(-m[1][2], -1.f, 1.f);
    const float pitch = std::asin(s);
    if (pitch < SIMD_HALF_PI) {
        if (pitch > -SIMD_HALF_PI)
            return std::atan2(m[0][2], m[2][2]);
        return -std::atan2(-m[0][1], m[0][0]);
    }
    return std::atan2(-m[0][1], m[0][0]);
}
