#include "scene/Heading.h"

#include <algorithm>
#include <cmath>

float headingOf(const btMatrix3x3& m) {
    const float halfPi = 1.5707964f;
    const float s = std::clamp(-m[1][2], -1.f, 1.f);
    const float pitch = std::asin(s);
    if (pitch < halfPi) {
        if (pitch > -halfPi)
            return std::atan2(m[0][2], m[2][2]);
        return -std::atan2(-m[0][1], m[0][0]);
    }
    return std::atan2(-m[0][1], m[0][0]);
}
