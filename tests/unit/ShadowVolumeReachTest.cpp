#include <gtest/gtest.h>

#include <cmath>

#include "render/ShadowVolumeReach.h"
#include "tests/support/SceneFixture.h"

namespace {

const btVector3 kSun(1000, -2000, 1000);

// The column-major matrices glFrustum(-a n, a n, -n, n, n, f) and a camera at `eye` looking down
// the world's -z axis (a model-view that only translates), as the GL would build them.
void perspectiveAt(const btVector3& eye, float projection[16], float modelview[16]) {
    const float a = 4.f / 3.f, n = 1, f = 10000;
    for (int i = 0; i < 16; ++i)
        projection[i] = modelview[i] = 0;
    projection[0] = 1 / a;
    projection[5] = 1;
    projection[10] = -(f + n) / (f - n);
    projection[11] = -1;
    projection[14] = -2 * f * n / (f - n);
    modelview[0] = modelview[5] = modelview[10] = modelview[15] = 1;
    modelview[12] = -eye.x();
    modelview[13] = -eye.y();
    modelview[14] = -eye.z();
}

TEST(ShadowVolumeReach, TheNearPlaneStartsOneNearUnitBelowAndAboveTheEye) {
    float projection[16], modelview[16];
    perspectiveAt(btVector3(3, 7, -2), projection, modelview);
    // The near plane spans y = eye +- near (the vertical half-angle is 45 degrees).
    EXPECT_NEAR(lowestNearPlaneHeight(projection, modelview), 6, 1e-4);

    // Turned 90 degrees about x, the camera looks straight down; the near plane is then level,
    // one unit below the eye. Eye space is R (world - eye), R mapping (x, y, z) to (x, -z, y).
    const btVector3 eye(0, 7, -2);
    float down[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
    down[12] = -eye.x();
    down[13] = eye.z();
    down[14] = -eye.y();
    EXPECT_NEAR(lowestNearPlaneHeight(projection, down), 6, 1e-4);

    float singular[16] = {};
    EXPECT_EQ(lowestNearPlaneHeight(singular, modelview), -INFINITY);
}

TEST(ShadowVolumeReach, TheExtrusionEndsAtTheFloorAndIsNeverLongerThanTheSun) {
    struct Case {
        const char* what;
        btVector3 sun;
        btScalar top, floor;
        btVector3 expected;
    };
    const Case cases[] = {
        {"cut: the top moved along it ends on the floor", kSun, 10, -21, kSun * (31.f / 2000.f)},
        {"a floor farther than the sun reaches: full length", kSun, 10, -5000, kSun},
        {"no floor: full length", kSun, 10, kNoShadowFloor, kSun},
        {"an endless top (a plane): full length", kSun, INFINITY, -21, kSun},
        {"a level sun never reaches a floor", btVector3(1, 0, 0), 10, -21, btVector3(1, 0, 0)},
        {"a rising sun", btVector3(0, 1, 0), 10, -21, btVector3(0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const btVector3 e = extrusionToFloor(c.sun, c.top, c.floor);
        EXPECT_NEAR(e.x(), c.expected.x(), 1e-3);
        EXPECT_NEAR(e.y(), c.expected.y(), 1e-3);
        EXPECT_NEAR(e.z(), c.expected.z(), 1e-3);
        EXPECT_LE(e.length(), c.sun.length() * (1 + 1e-6f));
        if (c.expected != c.sun) {
            EXPECT_LE(c.top + e.y(), c.floor + 1e-4f) << "the top ends on the floor";
        }
    }
}

TEST(ShadowVolumeReach, TheFloorLiesBelowEveryBodyAsDrawnTheGroundIncluded) {
    SceneUnderTest scene;
    // The ground box reaches down to y = -20.
    EXPECT_NEAR(heightBelowEveryObject(*scene.world()), -21, 1e-3);

    // A body is drawn where its motion state puts it: lowered there, it lowers the floor.
    btTransform placed;
    placed.setIdentity();
    placed.setOrigin(btVector3(0, 40, 0));
    btRigidBody* box = scene.stage.createRigidBody(1, placed, new btBoxShape(btVector3(1, 1, 1)));
    auto* state = static_cast<btDefaultMotionState*>(box->getMotionState());
    state->m_graphicsWorldTrans.setOrigin(btVector3(0, -50, 0));
    EXPECT_NEAR(heightBelowEveryObject(*scene.world()), -52, 0.1);

    // The floor holds only while the whole near plane lies above it, and the sun shines down.
    EXPECT_NEAR(shadowFloorsFor(*scene.world(), kSun, -51).belowEverything, -52, 0.1);
    EXPECT_EQ(shadowFloorsFor(*scene.world(), kSun, -52.5f).belowEverything, kNoShadowFloor);
    EXPECT_EQ(shadowFloorsFor(*scene.world(), btVector3(1, 1, 1), 10).belowEverything,
              kNoShadowFloor);
    // The lowest object is now the box, not the ground: nothing to end inside.
    EXPECT_FALSE(shadowFloorsFor(*scene.world(), kSun, 10).hasGround);
}

TEST(ShadowVolumeReach, AVolumeThatStaysAboveTheGroundBoxEndsInsideIt) {
    SceneUnderTest scene;
    const ShadowFloors below = shadowFloorsFor(*scene.world(), kSun, -10);
    EXPECT_FALSE(below.hasGround) << "a view that starts below the ground's top";
    EXPECT_NEAR(below.belowEverything, -21, 1e-3);

    const ShadowFloors floors = shadowFloorsFor(*scene.world(), kSun, 0.5f);
    ASSERT_TRUE(floors.hasGround);
    EXPECT_NEAR(floors.groundLow.y(), -20, 1e-3);
    EXPECT_NEAR(floors.groundHigh.y(), 0, 0.1);
    const btScalar inside = floors.groundHigh.y() - 1;
    // The sun moves a point by (1, -2, 1) / 2 per unit of height: from y = 10 down to the
    // box's bottom at -20 that is 15 along x and z.
    struct Case {
        const char* what;
        btVector3 low, high;
        btScalar floor;
    };
    const Case cases[] = {
        {"a figure's body near the middle", {-1, 0, -1}, {1, 10, 1}, inside},
        {"resting half a unit deep", {-1, -0.4f, -1}, {1, 10, 1}, inside},
        {"sunk deeper", {-1, -0.6f, -1}, {1, 10, 1}, floors.belowEverything},
        {"its shadow leaves the box at +x", {180, 0, -1}, {184, 10, 1}, floors.belowEverything},
        {"near the -x edge, shadow inwards", {-198, 0, -1}, {-196, 10, 1}, inside},
        {"past the -z edge", {-1, 0, -201}, {1, 10, -199}, floors.belowEverything},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(floorFor(floors, c.low, c.high, kSun), c.floor, 0.1);
    }
}

}  // namespace
