#pragma once

#include <cmath>

// Difference of two angles in degrees, in (-180, 180].
inline float angleBetween(float a, float b) {
    float d = std::fmod(a - b, 360.f);
    if (d > 180)
        d -= 360;
    if (d <= -180)
        d += 360;
    return d;
}
