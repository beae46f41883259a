// The stage's roster of figures: the first spawn, 'e', and the full world.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ragdoll/RagDoll.h"
#include "render/GLDebugDrawer.h"
#include "tests/support/SceneFixture.h"
#include "tests/unit/FigureProbe.h"

namespace {

// The pelvis of a figure spawned at (0, 10, 10) with scale 5.
const btVector3 kSpawnedPelvis(0, 15, 10);

TEST(Roster, SetUpSpawnsTheFirstFigureAndMakesItActive) {
    SceneUnderTest scene;
    ASSERT_EQ(scene.stage.ragdolls.size(), 1);
    EXPECT_EQ(scene.stage.activeRagdoll, 0);
    EXPECT_EQ(scene.stage.activeFigure(), scene.stage.ragdolls[0]);
    EXPECT_EQ(scene.world()->getNumCollisionObjects(), 3 + BodyPartCount);
    EXPECT_EQ(scene.world()->getNumConstraints(), JointCount);
    EXPECT_EQ(centreOf(*scene.stage.ragdolls[0], Pelvis), kSpawnedPelvis);
    EXPECT_EQ(scene.stage.yawOffset, 180.0f);
    EXPECT_TRUE(scene.stage.headacheMode);
}

TEST(Roster, EachESpawnsAtTheSpawnPointAndBecomesActive) {
    SceneUnderTest scene;
    scene.step(60);  // the first figure has landed and stands there
    for (int count = 2; count <= 4; ++count) {
        scene.stage.onKey('e', 10, 10);
        ASSERT_EQ(scene.stage.ragdolls.size(), count);
        EXPECT_EQ(scene.stage.activeRagdoll, count - 1);
        RagDoll* figure = scene.stage.activeFigure();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(centreOf(*figure, Pelvis), kSpawnedPelvis);
        EXPECT_NE(figure, scene.stage.ragdolls[count - 2]);
        scene.step();
    }
    EXPECT_EQ(scene.world()->getNumCollisionObjects(), 3 + 4 * BodyPartCount);
    EXPECT_EQ(scene.world()->getNumConstraints(), 4 * JointCount);
    // Spawned into one another, the figures push apart and the world steps on.
    scene.step(120);
    for (int i = 0; i < scene.stage.ragdolls.size(); ++i)
        EXPECT_LT(heightOf(*scene.stage.ragdolls[i], Pelvis), 15.f);
}

// Presses of 'e' within one step: the first spawns at once, each other waits for a step of its
// own, and none is lost or said.
TEST(Roster, PressesWithinOneStepSpawnOneFigureAStep) {
    SceneUnderTest scene;
    scene.step(60);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        scene.stage.onKey('e', 0, 0);
    ASSERT_EQ(scene.stage.ragdolls.size(), 2);
    EXPECT_EQ(scene.stage.activeRagdoll, 1);
    for (int count = 3; count <= 4; ++count) {
        scene.step();
        ASSERT_EQ(scene.stage.ragdolls.size(), count);
        EXPECT_EQ(scene.stage.activeRagdoll, count - 1);
        EXPECT_EQ(centreOf(*scene.stage.activeFigure(), Pelvis), kSpawnedPelvis);
        // A press after a step's spawn waits, also while a spawn is waiting.
        if (count == 3)
            scene.stage.onKey('e', 0, 0);
    }
    // A frame that feeds no whole step (slow motion) is no step: nothing more is spawned.
    scene.stage.advanceWorld(RagdollStage::kMaxFrameMicros / 4);
    EXPECT_EQ(scene.stage.ragdolls.size(), 4);
    scene.step();
    EXPECT_EQ(scene.stage.ragdolls.size(), 5);
    scene.step(3);
    EXPECT_EQ(scene.stage.ragdolls.size(), 5) << "every press made one figure";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Roster, OnlyLowerCaseEIsTheStagesKey) {
    SceneUnderTest scene;
    for (unsigned char key : {'E', 'w', 'a', '+'}) {
        scene.stage.onKey(key, 0, 0);
        EXPECT_EQ(scene.stage.ragdolls.size(), 1) << key;
    }
    // 'E' reached the framework's key map: nothing is mapped to it, so the world is as it was.
    EXPECT_EQ(scene.world()->getNumCollisionObjects(), 3 + BodyPartCount);
}

TEST(Roster, EInAFullWorldSpawnsNothingAndSaysSoOnce) {
    SceneUnderTest scene;
    btBoxShape* box = new btBoxShape(btVector3(0.1f, 0.1f, 0.1f));
    btTransform at;
    at.setIdentity();
    const int capacity = DemoApplication::kMaxBodies;
    // Leave room for ten bodies, one fewer than a figure has.
    for (int i = 0; scene.world()->getNumCollisionObjects() < capacity - 10; ++i) {
        at.setOrigin(btVector3(float(i % 128) * 2 - 128, 500 + float(i / 128) * 2, 300));
        scene.stage.createRigidBody(0, at, box);
    }
    const int bodies = scene.world()->getNumCollisionObjects();

    testing::internal::CaptureStderr();
    scene.stage.onKey('e', 0, 0);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(scene.stage.ragdolls.size(), 1);
    EXPECT_EQ(scene.stage.activeRagdoll, 0);
    EXPECT_EQ(scene.world()->getNumCollisionObjects(), bodies);
    EXPECT_EQ(scene.world()->getNumConstraints(), JointCount);
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find("spawn"), std::string::npos) << message;

    // With room for exactly one figure, 'e' spawns it.
    scene.world()->removeCollisionObject(scene.world()->getCollisionObjectArray()[bodies - 1]);
    testing::internal::CaptureStderr();
    scene.stage.onKey('e', 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(scene.stage.ragdolls.size(), 2);
    EXPECT_EQ(scene.stage.activeRagdoll, 1);
    EXPECT_EQ(scene.world()->getNumCollisionObjects(), capacity);
    scene.step(2);
}

// 'e' is the stage's own key and never reaches the framework's keys, so the debug drawer does not
// learn the debug mode from it; the next framework key hands it over.
TEST(Roster, ESpawnsWithoutHandingTheDebugModeToTheDrawer) {
    SceneUnderTest scene;
    sceneDebugDrawer.setDebugMode(0);
    ASSERT_NE(scene.stage.debugKeys().getDebugMode(), 0)
        << "the set-up asks for the joints' frames and limits";
    scene.stage.onKey('e', 0, 0);
    ASSERT_EQ(scene.stage.ragdolls.size(), 2);
    EXPECT_EQ(sceneDebugDrawer.getDebugMode(), 0);
    scene.stage.onKey('+', 0, 0);
    EXPECT_EQ(sceneDebugDrawer.getDebugMode(), scene.stage.debugKeys().getDebugMode());
    sceneDebugDrawer.setDebugMode(0);
}

}  // namespace
