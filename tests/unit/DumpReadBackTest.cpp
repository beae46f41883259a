/*
 * Puts a box with a known pose, velocity and constraint into the real scene, has the stage dump
 * its world with the '=' key and reads the file back. Bodies and constraints are matched by their
 * place in the dump, which follows the order in which they were added to the world.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "rig/RigTypes.h"
#include "tests/support/DumpReader.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The e2e tests read velocities, rotations and constraint kinds back from the program's dumps.
TEST(DumpReadBack, GivesEachBodysVelocityAndRotationAndEachConstraintsKind) {
    TemporaryFolder folder;
    SceneUnderTest scene;
    btTransform start;
    start.setIdentity();
    start.setOrigin(btVector3(1, 30, 2));
    start.setRotation(btQuaternion(btVector3(0, 1, 0), 0.7f));
    // Created after the scene's own bodies, so it is the last one in the dump, at index count - 1.
    btRigidBody* box =
        scene.stage.createRigidBody(1, start, new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)));
    box->setLinearVelocity(btVector3(3, -4, 12));
    auto* hold = new btPoint2PointConstraint(*box, btVector3(0, 0, 0));
    scene.world()->addConstraint(hold, false);

    // No step runs between setting the velocity and the dump: gravity would change it, and the
    // exact comparisons below would fail.
    scene.stage.onKey('=', 0, 0);
    const LoadedDump dump = readWorldDumpFile("testFile.bullet");
    ASSERT_TRUE(dump.loaded);
    const int count = scene.world()->getNumCollisionObjects();
    ASSERT_EQ(int(dump.bodies.size()), count);
    const DumpedBody& read = dump.bodies.back();
    EXPECT_EQ(read.position, btVector3(1, 30, 2));
    EXPECT_NEAR(read.rotation.angleShortestPath(start.getRotation()), 0, 1e-5f);
    EXPECT_EQ(read.linearVelocity, btVector3(3, -4, 12));
    EXPECT_EQ(dump.bodies.front().linearVelocity, btVector3(0, 0, 0));
    ASSERT_EQ(int(dump.constraintRecords.size()), scene.world()->getNumConstraints());
    EXPECT_EQ(dump.constraintRecords.back().type, POINT2POINT_CONSTRAINT_TYPE);
    EXPECT_EQ(dump.constraintRecords.back().bodyA, count - 1);
    // The constraint was built with one body only, so its other end reads as -1.
    EXPECT_EQ(dump.constraintRecords.back().bodyB, -1);
    // The figure's first joint (its neck, created first) with its limits as the world has them.
    const DumpedConstraint& neck = dump.constraintRecords.front();
    EXPECT_EQ(neck.type, D6_CONSTRAINT_TYPE);
    EXPECT_EQ(neck.bodyA, 3 + Spine) << "after the ground, the stairs and the bench";
    EXPECT_EQ(neck.bodyB, 3 + Head);
    auto* joint = static_cast<btGeneric6DofConstraint*>(scene.world()->getConstraint(0));
    // Bullet fills only x, y and z here, but comparing two btVector3 includes the fourth
    // component, so both start at zero.
    btVector3 lower(0, 0, 0), upper(0, 0, 0);
    joint->getAngularLowerLimit(lower);
    joint->getAngularUpperLimit(upper);
    EXPECT_EQ(neck.angularLower, lower);
    EXPECT_EQ(neck.angularUpper, upper);
    EXPECT_GT(neck.angularLower.x(), 0.3f) << "the head is held bowed";
    // The world holds a plain pointer to the constraint, so it is taken out before it is deleted.
    scene.world()->removeConstraint(hold);
    delete hold;
}

}  // namespace
