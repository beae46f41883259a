/*
 * Builds the stairs and the bench from their half extents and compares the resulting compound
 * shapes, child by child, with positions and sizes worked out by hand. The order of the children
 * is part of what is checked, since each expected row is matched by index. Most rows go through
 * one helper, which tolerates small rounding errors. No physics world is needed, because only the
 * shapes are looked at.
 */
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>

#include "scene/Environment.h"

namespace {

struct ChildRow {
    int shapeType;
    btVector3 halfExtents;  // boxes only
    btVector3 origin;
    bool halfTurn;  // rotated 180 degrees about y
};

void expectChild(const btCompoundShape& compound, int index, const ChildRow& row) {
    SCOPED_TRACE("child " + std::to_string(index));
    const btCollisionShape* shape = compound.getChildShape(index);
    // A failed ASSERT leaves this helper at once, so the cast to a box below is reached only for a
    // real box.
    ASSERT_EQ(shape->getShapeType(), row.shapeType);
    if (row.shapeType == BOX_SHAPE_PROXYTYPE) {
        // Bullet stores a box's half extents less its collision margin; this getter adds the
        // margin back and gives the size asked for.
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        EXPECT_NEAR(half.x(), row.halfExtents.x(), 1e-4);
        EXPECT_NEAR(half.y(), row.halfExtents.y(), 1e-4);
        EXPECT_NEAR(half.z(), row.halfExtents.z(), 1e-4);
    }
    const btTransform& at = compound.getChildTransform(index);
    EXPECT_NEAR(at.getOrigin().x(), row.origin.x(), 1e-4);
    EXPECT_NEAR(at.getOrigin().y(), row.origin.y(), 1e-4);
    EXPECT_NEAR(at.getOrigin().z(), row.origin.z(), 1e-4);
    // A half turn about y sends the x axis to -x, so the first column's x tells the two cases
    // apart: 1 unturned, -1 turned.
    const btVector3 x = at.getBasis().getColumn(0);
    EXPECT_NEAR(x.x(), row.halfTurn ? -1.f : 1.f, 1e-5);
}

TEST(Stairs, SceneStairsAreTheLandingWallsSixteenStepsAndFourRails) {
    std::unique_ptr<btCompoundShape> stairs(buildStairs(btVector3(15, 6, 22), 1.5f, 2.5f));
    ASSERT_EQ(stairs->getNumChildShapes(), 23);

    const float z3 = 22.f / 3;
    expectChild(*stairs, 0, {BOX_SHAPE_PROXYTYPE, {13.5f, 6, z3}, {0, 0, 0}, false});
    // The walls reach from the ground to 2.5 above the landing: 1.25 - 7.25 = -6 and 1.25 + 7.25 =
    // 8.5. They stand in the outer 1.5 of the width, which is why the landing is 13.5 wide instead
    // of 15.
    expectChild(*stairs, 1, {BOX_SHAPE_PROXYTYPE, {0.675f, 7.25f, z3}, {-14.25f, 1.25f, 0}, false});
    expectChild(*stairs, 2, {BOX_SHAPE_PROXYTYPE, {0.675f, 7.25f, z3}, {14.25f, 1.25f, 0}, false});

    // Eight steps per side: half heights 2/3 .. 16/3, half depths 22/3 falling by 11/6.
    const float rise = 12.f / 9;
    // Every step is a box from the ground up with one end against the landing, so the lower ones
    // run on beneath the higher ones. For i = 0 the depth is 14.67 and z runs from 7.33 to 22; for
    // i = 7 it is 1.83 and the top lies at 4.67, one rise below the landing's 6.
    for (int i = 0; i < 8; ++i) {
        const float halfHeight = (i + 1) * rise / 2;
        const float depth = (8 - i) * (2 * 22.f / 3) / 8;
        const float y = halfHeight - 6, z = depth / 2 + z3;
        expectChild(*stairs, 3 + 2 * i,
                    {BOX_SHAPE_PROXYTYPE, {13.5f, halfHeight, depth / 2}, {0, y, z}, false});
        expectChild(*stairs, 4 + 2 * i,
                    {BOX_SHAPE_PROXYTYPE, {13.5f, halfHeight, depth / 2}, {0, y, -z}, true});
        // Both sides use the same shape object; only the child transform differs.
        EXPECT_EQ(stairs->getChildShape(3 + 2 * i), stairs->getChildShape(4 + 2 * i));
    }

    // The middle of a run of steps, which reaches from 7.33 to 22. Here the +z side is the turned
    // one, the reverse of the steps.
    const float railZ = 2 * 22.f / 3;
    expectChild(*stairs, 19, {CONVEX_HULL_SHAPE_PROXYTYPE, {}, {-14.25f, 0, -railZ}, false});
    expectChild(*stairs, 20, {CONVEX_HULL_SHAPE_PROXYTYPE, {}, {14.25f, 0, -railZ}, false});
    expectChild(*stairs, 21, {CONVEX_HULL_SHAPE_PROXYTYPE, {}, {-14.25f, 0, railZ}, true});
    expectChild(*stairs, 22, {CONVEX_HULL_SHAPE_PROXYTYPE, {}, {14.25f, 0, railZ}, true});

    // The rail slab falls from 2.5 above the landing to 2.5 above the lowest step.
    const auto* rail = static_cast<const btConvexHullShape*>(stairs->getChildShape(19));
    ASSERT_EQ(rail->getNumPoints(), 8);
    float highest = -1e9f, lowestTop = 1e9f;
    // Only the last four hull points are read, as the slab's upper edge; the check depends on the
    // order in which the points were added.
    for (int i = 4; i < 8; ++i) {
        const btVector3 p = rail->getUnscaledPoints()[i];
        highest = std::max(highest, p.y());
        lowestTop = std::min(lowestTop, p.y());
    }
    EXPECT_NEAR(highest, 8.5f, 1e-4);
    EXPECT_NEAR(lowestTop, rise - 6 + 2.5f, 1e-4);
}

TEST(Stairs, WithoutWallsTheStepsUseTheFullWidthAndThereAreNoRails) {
    std::unique_ptr<btCompoundShape> stairs(buildStairs(btVector3(15, 6, 22), 1.5f, 0.f));
    ASSERT_EQ(stairs->getNumChildShapes(), 17);
    for (int i = 0; i < stairs->getNumChildShapes(); ++i) {
        ASSERT_EQ(stairs->getChildShape(i)->getShapeType(), BOX_SHAPE_PROXYTYPE);
        const auto* box = static_cast<const btBoxShape*>(stairs->getChildShape(i));
        // With a wall height of 0 nothing is taken off the width: 15, not 13.5.
        EXPECT_NEAR(box->getHalfExtentsWithMargin().x(), 15.f, 1e-4) << "child " << i;
    }
}

TEST(Stairs, StepCountFollowsTheStepHint) {
    // 2 * 1 / 1 gives n = 3: two step boxes per side, the top one being the landing.
    std::unique_ptr<btCompoundShape> stairs(buildStairs(btVector3(4, 1, 6), 1.f, 0.f));
    EXPECT_EQ(stairs->getNumChildShapes(), 1 + 2 * 2);
}

TEST(Bench, SeatSixLegBoxesAndBackrest) {
    std::unique_ptr<btCompoundShape> bench(buildBench(btVector3(4.15f, 1.85f, 1.15f)));
    ASSERT_EQ(bench->getNumChildShapes(), 8);
    // A tenth of the bench's width and depth and half its height, all as half extents. Four such
    // boxes reach from -1.85 up to the seat's middle, and two more at +z go on up to 1.85 behind
    // the backrest.
    const btVector3 leg(0.415f, 0.925f, 0.115f);
    const ChildRow rows[8] = {
        {BOX_SHAPE_PROXYTYPE, {4.15f, 0.185f, 1.15f}, {0, 0, 0}, false},
        {BOX_SHAPE_PROXYTYPE, leg, {3.9425f, -0.925f, 1.0925f}, false},
        {BOX_SHAPE_PROXYTYPE, leg, {-3.9425f, -0.925f, 1.0925f}, false},
        {BOX_SHAPE_PROXYTYPE, leg, {3.9425f, -0.925f, -1.035f}, false},
        {BOX_SHAPE_PROXYTYPE, leg, {-3.9425f, -0.925f, -1.035f}, false},
        {BOX_SHAPE_PROXYTYPE, leg, {3.9425f, 0.925f, 1.0925f}, false},
        {BOX_SHAPE_PROXYTYPE, leg, {-3.9425f, 0.925f, 1.0925f}, false},
        {BOX_SHAPE_PROXYTYPE, {4.15f, 0.4625f, 0.115f}, {0, 1.3875f, 1.0925f}, false},
    };
    for (int i = 0; i < 8; ++i)
        expectChild(*bench, i, rows[i]);
    // The first and the last leg box are one shared shape.
    EXPECT_EQ(bench->getChildShape(1), bench->getChildShape(6));
}

}  // namespace
