#pragma once

// Angles that the rig's and the animations' tables write in degrees, stored in radians.

// `degrees` in radians as the nearest float: the product is formed in double precision and
// rounded once. The library's btRadians multiplies in single precision and lands one unit in the
// last place away for 32 of the whole degrees in [-180, 180] (27 among them), so the tables do
// not use it.
constexpr float radiansFromDegrees(double degrees) {
    return float(degrees * 3.14159265358979323846 / 180.0);
}
