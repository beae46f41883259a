/*
 * Disturbs a scene, calls resetScene() and checks what comes back. The tests cover body poses,
 * velocities and activation, a disabled joint with Bullet's counter of clamped motions, and
 * whether the world still simulates afterwards. Each one builds its own SceneUnderTest, so no
 * bodies carry over between them.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "tests/support/SceneFixture.h"

extern int gNumClampedCcdMotions;

namespace {

btRigidBody* addBox(SceneUnderTest& scene, const btVector3& at) {
    btTransform start;
    start.setIdentity();
    start.setOrigin(at);
    // The vector holds half extents, so this is a unit cube.
    return scene.stage.createRigidBody(1.f, start, new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)));
}

TEST(ResetScene, PutsEveryBodyBackWhereItWasCreatedAtRest) {
    SceneUnderTest scene;
    btRigidBody* box = addBox(scene, btVector3(3, 6, -2));
    box->setLinearVelocity(btVector3(20, 5, 0));
    box->setAngularVelocity(btVector3(0, 0, 7));
    scene.step(40);
    // Guards against an empty pass: without real displacement, the checks after the reset would
    // hold even if it did nothing.
    ASSERT_GT((box->getWorldTransform().getOrigin() - btVector3(3, 6, -2)).length(), 3);

    scene.stage.resetScene();

    // Covers the set-up's own objects too, not just the box.
    const btCollisionObjectArray& objects = scene.world()->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE("body " + std::to_string(i));
        btRigidBody* body = btRigidBody::upcast(objects[i]);
        ASSERT_NE(body, nullptr);
        auto* state = static_cast<btDefaultMotionState*>(body->getMotionState());
        ASSERT_NE(state, nullptr);
        const btTransform& start = state->m_startWorldTrans;
        EXPECT_EQ(body->getCenterOfMassTransform().getOrigin(), start.getOrigin());
        EXPECT_EQ(body->getCenterOfMassTransform().getBasis(), start.getBasis());
        EXPECT_EQ(body->getInterpolationWorldTransform().getOrigin(), start.getOrigin());
        EXPECT_EQ(state->m_graphicsWorldTrans.getOrigin(), start.getOrigin());
        EXPECT_EQ(body->getLinearVelocity(), btVector3(0, 0, 0));
        EXPECT_EQ(body->getAngularVelocity(), btVector3(0, 0, 0));
        EXPECT_TRUE(body->isActive());
    }
}

TEST(ResetScene, ReenablesDisabledConstraintsAndClearsTheCcdCounter) {
    SceneUnderTest scene;
    btRigidBody* a = addBox(scene, btVector3(0, 30, 0));
    btRigidBody* b = addBox(scene, btVector3(0, 32, 0));
    auto* joint = new btPoint2PointConstraint(*a, *b, btVector3(0, 1, 0), btVector3(0, -1, 0));
    scene.world()->addConstraint(joint);
    joint->setEnabled(false);
    // Any nonzero value would do; it makes the later zero meaningful.
    gNumClampedCcdMotions = 12;

    scene.stage.resetScene();

    EXPECT_TRUE(joint->isEnabled());
    EXPECT_EQ(gNumClampedCcdMotions, 0);
}

TEST(ResetScene, TheWorldStepsOnAfterAReset) {
    SceneUnderTest scene;
    btRigidBody* box = addBox(scene, btVector3(0, 20, 40));
    scene.step(30);
    scene.stage.resetScene();
    scene.step(30);
    // Falling freely again from its start: y = 20 - 30 t^2 / 2 after half a second.
    EXPECT_LT(box->getWorldTransform().getOrigin().y(), 18.f);
    // The formula gives 20 - 30 * 0.25 / 2 = 16.25. Had the fall simply gone on for a full second,
    // y would be 5 or stopped by something below.
    EXPECT_GT(box->getWorldTransform().getOrigin().y(), 15.f);
}

}  // namespace
