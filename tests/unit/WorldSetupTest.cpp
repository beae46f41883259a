#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "render/GLDebugDrawer.h"
#include "tests/support/SceneFixture.h"

namespace {

struct EnvironmentRow {
    const char* name;
    int shapeType;
    btVector3 position;
    float friction;
    float restitution;
};

// The library's default restitution, which the ground keeps.
constexpr float kDefaultRestitution = 0.f;

TEST(WorldSetup, EnvironmentBodiesAreStaticAtTheirPlaces) {
    SceneUnderTest scene;
    const EnvironmentRow rows[3] = {
        {"ground", BOX_SHAPE_PROXYTYPE, {0, -10, 0}, 1.0f, kDefaultRestitution},
        {"stairs", COMPOUND_SHAPE_PROXYTYPE, {20, 6, 42}, 1.0f, 0.f},
        {"bench", COMPOUND_SHAPE_PROXYTYPE, {-20, 1.85f, 20}, 0.5f, 0.f},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].name);
        btRigidBody* body = scene.body(i);
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isStaticObject());
        EXPECT_EQ(body->getCollisionShape()->getShapeType(), rows[i].shapeType);
        EXPECT_EQ(body->getWorldTransform().getOrigin(), rows[i].position);
        EXPECT_EQ(body->getWorldTransform().getBasis(), btMatrix3x3::getIdentity());
        EXPECT_FLOAT_EQ(body->getFriction(), rows[i].friction);
        EXPECT_FLOAT_EQ(body->getRestitution(), rows[i].restitution);
        EXPECT_FLOAT_EQ(body->getContactProcessingThreshold(), 1e18f);
    }
    const auto* ground = static_cast<const btBoxShape*>(scene.body(0)->getCollisionShape());
    EXPECT_EQ(ground->getHalfExtentsWithMargin(), btVector3(200, 10, 200));
}

TEST(WorldSetup, WorldConfiguration) {
    sceneDebugDrawer.setDebugMode(0);
    SceneUnderTest scene;
    EXPECT_EQ(scene.world()->getGravity(), btVector3(0, -30, 0));

    auto* broadphase = dynamic_cast<btAxisSweep3*>(scene.world()->getBroadphase());
    ASSERT_NE(broadphase, nullptr);
    btVector3 low, high;
    broadphase->getBroadphaseAabb(low, high);
    EXPECT_NEAR(low.x(), -10000, 1);
    EXPECT_NEAR(high.y(), 10000, 1);
    EXPECT_NE(
        dynamic_cast<btSequentialImpulseConstraintSolver*>(scene.world()->getConstraintSolver()),
        nullptr);

    EXPECT_EQ(scene.world()->getDebugDrawer(), &sceneDebugDrawer);
    EXPECT_TRUE(scene.stage.shadowsEnabled);
    // The constraint bits are set, but the drawer learns them only with the first ASCII key.
    EXPECT_EQ(scene.stage.debugKeys().getDebugMode(), 6144);
    EXPECT_EQ(sceneDebugDrawer.getDebugMode(), 0);
}

// The solver and body settings of the library version the figures were tuned on: split impulse
// off (contacts corrected at the error reduction 0.2), 10 iterations, and no gyroscopic term on
// any dynamic body the program makes: figures, spawned figures and shot boxes.
TEST(WorldSetup, TheFiguresLibraryDefaults) {
    SceneUnderTest scene;
    const btContactSolverInfo& solver = scene.world()->getSolverInfo();
    EXPECT_EQ(solver.m_splitImpulse, 0);
    EXPECT_EQ(solver.m_erp2, 0.2f);
    EXPECT_EQ(solver.m_numIterations, 10);

    scene.stage.spawnRagdoll();
    scene.stage.fireBox(btVector3(0, 0, -10));
    int dynamicBodies = 0;
    for (int i = 0; i < scene.world()->getNumCollisionObjects(); ++i) {
        const btRigidBody* body = scene.body(i);
        ASSERT_NE(body, nullptr);
        if (body->isStaticObject())
            continue;
        ++dynamicBodies;
        EXPECT_EQ(body->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY, 0) << i;
    }
    EXPECT_EQ(dynamicBodies, 2 * 11 + 1);
}

TEST(WorldSetup, FiguresAreTheOnlyOtherBodies) {
    SceneUnderTest scene;
    EXPECT_EQ(scene.world()->getNumCollisionObjects(), 3 + 11 * scene.stage.ragdolls.size());
}

TEST(WorldSetup, KeyHelpIsPrintedOnceWithTheThreeTexts) {
    testing::internal::CaptureStdout();
    { SceneUnderTest scene; }
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string expected =
        "\n=====\nKEYS:\n=====\nSHIFT+ARROW KEYS:\tadjust camera yaw and pitch\nPAGUP/PAGDOWN:\t\t"
        "adjust camera zoom\nHOME:\t\t\ttoggle camera \"headache\" mode on/off\n'e':\t\t\tspawn "
        "new "
        "ragdoll\nEND:\t\t\tchange active ragdoll\n\nARROW KEYS:\tmove (if UP is slow: use F5 "
        "instead)\nALT+ARROW UP:\tclimb stairs (you can use F6 instead)\nF1:\t\tanimation: sit "
        "down\nF2:\t\tanimation: stand up\nF3:\t\tanimation: jump\nF4:\t\tanimation: gym\n"
        "F5:\t\tanimation: walk\nF6:\t\tanimation: climb stairs\n"
        "\nPlease press the keys while the openGL window has the focus.\n\n";
    EXPECT_EQ(printed, expected);
}

// The sweep-and-prune broadphase hands out handles 1 .. 16384 and keeps handle 0 as its sentinel;
// once the handles run out it gives the sentinel again. The world takes bodies until then and
// not one longer.
TEST(WorldSetup, TheWorldFillsUpToTheBroadphaseCapacityAndThenRefuses) {
    SceneUnderTest scene;
    auto* sweep = dynamic_cast<btAxisSweep3*>(scene.world()->getBroadphase());
    ASSERT_NE(sweep, nullptr);
    const btBroadphaseProxy* sentinel = sweep->getHandle(0);

    btBoxShape* box = new btBoxShape(btVector3(0.1f, 0.1f, 0.1f));
    btTransform at;
    at.setIdentity();
    auto addBox = [&](int i) {
        at.setOrigin(btVector3(float(i % 128) * 2 - 128, 500 + float(i / 128) * 2, 300));
        return scene.stage.createRigidBody(0, at, box);
    };
    testing::internal::CaptureStderr();
    for (int i = 0; scene.stage.hasRoomForBodies(1, "shot"); ++i) {
        const btRigidBody* body = addBox(i);
        ASSERT_NE(body->getBroadphaseHandle(), sentinel)
            << "body " << scene.world()->getNumCollisionObjects() << " got the sentinel handle";
    }
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("shot"), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;

    // Every body has a handle of its own.
    const int bodies = scene.world()->getNumCollisionObjects();
    EXPECT_EQ(bodies, 16384);
    EXPECT_EQ(int(sweep->getNumHandles()), bodies);
    std::set<const btBroadphaseProxy*> handles;
    for (int i = 0; i < bodies; ++i)
        handles.insert(scene.world()->getCollisionObjectArray()[i]->getBroadphaseHandle());
    EXPECT_EQ(int(handles.size()), bodies);

    // The full world still steps.
    scene.step(2);

    // The broadphase is full indeed: one body more, past the guard, lands on the sentinel.
    btRigidBody* past = addBox(bodies);
    EXPECT_EQ(past->getBroadphaseHandle(), sentinel) << "refused with handles left";
    // It shares the sentinel's handle, which the world must not free with it as the stage goes.
    past->setBroadphaseHandle(nullptr);
}

}  // namespace
