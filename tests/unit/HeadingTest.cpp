/*
 * Checks headingOf against rotations built from a known turn about the vertical, with and without
 * a lean, then feeds it matrices with an entry slightly outside what a rotation can hold.
 */
#include <gtest/gtest.h>

#include <LinearMath/btQuaternion.h>

#include <cmath>
#include <string>

#include "scene/Heading.h"

namespace {

const btVector3 kUp(0, 1, 0);

float radians(float degrees) {
    return degrees * float(M_PI) / 180.f;
}

TEST(Heading, APureTurnAboutTheVerticalReadsAsItsAngle) {
    for (float degrees :
         {-179.f, -135.f, -90.f, -45.f, -5.f, -0.5f, 0.f, 0.5f, 5.f, 45.f, 90.f, 135.f, 179.f}) {
        SCOPED_TRACE("turn of " + std::to_string(degrees) + " degrees");
        const btMatrix3x3 basis(btQuaternion(kUp, radians(degrees)));
        EXPECT_NEAR(headingOf(basis), radians(degrees), 1e-5f);
    }
}

TEST(Heading, LeaningForwardOrBackDoesNotChangeTheHeading) {
    // A spine bent about its own sideways axis, as when the figure sits or walks.
    for (float degrees : {-150.f, -30.f, 0.f, 60.f, 120.f}) {
        for (float lean : {-60.f, -20.f, 10.f, 45.f, 80.f}) {
            SCOPED_TRACE("turn " + std::to_string(degrees) + " lean " + std::to_string(lean));
            // The right-hand matrix acts first: the body leans about its own x axis, then the turn
            // carries the leaned body round. With the factors swapped, the lean would tilt the
            // turn as well and the expected heading would no longer be the plain angle.
            const btMatrix3x3 basis = btMatrix3x3(btQuaternion(kUp, radians(degrees))) *
                                      btMatrix3x3(btQuaternion(btVector3(1, 0, 0), radians(lean)));
            EXPECT_NEAR(headingOf(basis), radians(degrees), 1e-4f);
        }
    }
}

TEST(Heading, ReadingsOutsideTheSineRangeAreClamped) {
    // Rounding can push the sine just past 1; the reading stays finite.
    btMatrix3x3 basis(1, 0, 0, 0, 0, -1.0000002f, 0, 1, 0);
    EXPECT_TRUE(std::isfinite(headingOf(basis)));
    // The same entry was just below -1; now it is just above 1, so both ends of the range are
    // tried.
    basis[1][2] = 1.0000002f;
    EXPECT_TRUE(std::isfinite(headingOf(basis)));
}

}  // namespace
