#include <gtest/gtest.h>

#include <string>

#include "render/GLDebugDrawer.h"
#include "tests/support/ReferenceDebugDrawer.h"
#include "tests/window/GlWindow.h"

namespace {

using gl_window::Primitive;

TEST(DebugDrawer, TheSetUpInstallsTheOneDrawerWhichDrawsNothingInModeZero) {
    SceneInWindow scene;
    EXPECT_EQ(scene.world()->getDebugDrawer(), &sceneDebugDrawer);
    sceneDebugDrawer.setDebugMode(0);
    EXPECT_EQ(scene.stage.debugKeys().getDebugMode() & 6144, 6144)
        << "constraints and their limits";
    gl_window::useWorldWindow();
    EXPECT_TRUE(gl_window::feedback([&] { scene.world()->debugDrawWorld(); }).empty());
}

// Two small boxes joined by a 6DOF joint in the gap between them, in view of the camera.
struct JointScene : SceneInWindow {
    JointScene() {
        sceneDebugDrawer.setDebugMode(0);
        stage.debugKeys().turnOn(btIDebugDraw::DBG_NoHelpText);
        btRigidBody* a = addBox(btVector3(0.1f, 0.1f, 0.1f), btVector3(-1, 5, -40), 1);
        btRigidBody* b = addBox(btVector3(0.1f, 0.1f, 0.1f), btVector3(1, 5, -40), 1);
        btTransform inA, inB;
        inA.setIdentity();
        inA.setOrigin(btVector3(1, 0, 0));
        inB.setIdentity();
        inB.setOrigin(btVector3(-1, 0, 0));
        auto* joint = new btGeneric6DofConstraint(*a, *b, inA, inB, true);
        joint->setAngularLowerLimit(btVector3(-0.5f, -0.5f, -0.5f));
        joint->setAngularUpperLimit(btVector3(0.5f, 0.5f, 0.5f));
        joint->setDbgDrawSize(1);  // the library's default draws frames of 0.05 units
        world()->addConstraint(joint, true);
        stage.camera().setCameraTarget(btVector3(0, 5, -40));
        stage.camera().setViewDistance(4);
        stage.camera().setElevation(20);
        stage.camera().setAzimuth(0);
    }
};

TEST(DebugDrawer, AfterAnAsciiKeyTheJointsFramesAndLimitsAppearInTheFrame) {
    JointScene scene;
    scene.frame();
    const Picture before = scene.frame();
    scene.stage.onKey('+', 0, 0);  // any ASCII key copies the debug mode into the drawer
    EXPECT_EQ(sceneDebugDrawer.getDebugMode(), scene.stage.debugKeys().getDebugMode());
    scene.frame();  // the debug lines are drawn under the view of the frame before
    const Picture after = scene.frame();

    int changed = 0, red = 0;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            const Picture::Colour a = after.at(x, y), b = before.at(x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b)
                continue;
            ++changed;
            red += a.r > 150 && a.r > 2 * a.g && a.r > 2 * a.b;
        }
    }
    EXPECT_GT(changed, 100);
    EXPECT_GT(red, 20) << "the joint frame's red x axis";

    // The same lines, caught as primitives around the joint (away from any figure's joints).
    gl_window::useWorldWindow();
    glTranslatef(0, -5, 40);
    const auto primitives = gl_window::feedback([&] { scene.world()->debugDrawWorld(); });
    int nearJoint = 0;
    for (const Primitive& p : primitives) {
        EXPECT_EQ(p.kind, Primitive::Line);
        bool near = true;
        for (const btVector3& v : p.vertices)
            near = near && gl_window::toWorld(v).length() < 3;
        nearJoint += near;
    }
    EXPECT_GT(nearJoint, 10);
}

// Drawn one by one (immediate mode) or collected and drawn at the flush that ends the world's
// debug drawing, the same primitives come out.
TEST(DebugDrawer, LinesPointsAndTrianglesAreDrawnAsGiven) {
    gl_window::open();
    gl_window::useWorldWindow();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    ReferenceDebugDrawer oneByOne;
    GLDebugDrawer collected;
    for (GLDebugDrawer* const drawing : {static_cast<GLDebugDrawer*>(&oneByOne), &collected}) {
        SCOPED_TRACE(drawing == &oneByOne ? "immediate mode" : "collected");
        GLDebugDrawer& drawer = *drawing;
        auto drawn = [&](auto draw) {
            return gl_window::feedback([&] {
                draw();
                drawer.flushLines();
            });
        };
        const btVector3 from(1, 2, 3), to(-1, 0, 2), red(1, 0, 0), blue(0, 0, 1);

        auto two = drawn([&] { drawer.drawLine(from, to, red, blue); });
        ASSERT_EQ(two.size(), 1u);
        EXPECT_LT(gl_window::toWorld(two[0].vertices[0]).distance(from), 1e-2);
        EXPECT_LT(gl_window::toWorld(two[0].vertices[1]).distance(to), 1e-2);
        EXPECT_LT(two[0].colours[0].distance(red), 1e-3);
        EXPECT_LT(two[0].colours[1].distance(blue), 1e-3);
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(btVector3(colour[0], colour[1], colour[2]), blue) << "the last colour stays";

        auto one = drawn([&] { drawer.drawLine(from, to, blue); });
        ASSERT_EQ(one.size(), 1u);
        EXPECT_LT(one[0].colours[0].distance(blue), 1e-3);
        EXPECT_LT(one[0].colours[1].distance(blue), 1e-3);

        // A contact point: a segment along the normal at its full length, whatever the distance.
        const btVector3 normal(0, 2.5f, 0);
        auto contact =
            drawn([&] { drawer.drawContactPoint(from, normal, 7.f, 0, btVector3(0, 1, 0)); });
        ASSERT_EQ(contact.size(), 1u);
        EXPECT_LT(gl_window::toWorld(contact[0].vertices[1]).distance(from + normal), 1e-2);

        // Lines before and after a triangle keep their order around it.
        auto triangle = drawn([&] {
            drawer.drawLine(from, to, red);
            drawer.drawTriangle(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 1, 0), red, 1);
            drawer.drawLine(to, from, blue);
        });
        ASSERT_EQ(triangle.size(), 3u);
        EXPECT_EQ(triangle[0].kind, Primitive::Line);
        EXPECT_EQ(triangle[1].kind, Primitive::Polygon);
        EXPECT_EQ(triangle[1].vertices.size(), 3u);
        EXPECT_EQ(triangle[2].kind, Primitive::Line);
        EXPECT_LT(triangle[2].colours[0].distance(blue), 1e-3);
        GLfloat n[4];
        glGetFloatv(GL_CURRENT_NORMAL, n);
        EXPECT_FLOAT_EQ(n[2], 1.f) << "the normal of (b - a) x (c - a)";

        auto sphere = drawn([&] { drawer.drawSphere(from, 0.5f, red); });
        ASSERT_FALSE(sphere.empty());
        for (const Primitive& p : sphere) {
            for (const btVector3& v : p.vertices) {
                EXPECT_LT(gl_window::toWorld(v).distance(from), 0.5f + 1e-2f);
            }
        }

        EXPECT_TRUE(drawn([&] { drawer.draw3dText(from, "text"); }).empty());
    }
}

// Collected lines are drawn at the flush, not before: the world flushes at the end of its debug
// drawing, so they are drawn where they were before, under the camera of that moment.
TEST(DebugDrawer, CollectedLinesWaitForTheFlushAndAreDrawnOnce) {
    gl_window::open();
    gl_window::useWorldWindow();
    GLDebugDrawer drawer;
    const btVector3 colour(0, 1, 0);
    EXPECT_TRUE(gl_window::feedback([&] {
                    for (int i = 0; i < 5; ++i)
                        drawer.drawLine(btVector3(0, 0, 0), btVector3(1, float(i), 0), colour);
                }).empty());
    const auto flushed = gl_window::feedback([&] { drawer.flushLines(); });
    ASSERT_EQ(flushed.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_LT(gl_window::toWorld(flushed[i].vertices[1]).distance(btVector3(1, float(i), 0)),
                  1e-2)
            << "in the order given";
    }
    EXPECT_TRUE(gl_window::feedback([&] { drawer.flushLines(); }).empty());
}

TEST(DebugDrawer, ALibraryWarningReachesStandardOutputAsALine) {
    // The library gives this warning once per process.
    static bool warned = false;
    if (warned)
        GTEST_SKIP() << "the library has already warned in this process";
    warned = true;
    SceneInWindow scene;
    // A dynamic body too large for the broadphase: the library removes it with a warning.
    btRigidBody* huge = scene.addBox(btVector3(1e7f, 1e7f, 1e7f), btVector3(0, 100, 0), 1);
    sceneDebugDrawer.setDebugMode(btIDebugDraw::DBG_DrawConstraints);
    testing::internal::CaptureStdout();
    scene.world()->stepSimulation(1.f / 60, 1, 1.f / 60);
    const std::string printed = testing::internal::GetCapturedStdout();
    // The warning is its own line: at the start of the output or after a line break.
    const std::string line = "Overflow in AABB, object removed from simulation\n";
    const size_t at = printed.find(line);
    ASSERT_NE(at, std::string::npos) << printed;
    EXPECT_TRUE(at == 0 || printed[at - 1] == '\n') << printed;
    EXPECT_EQ(huge->getActivationState(), DISABLE_SIMULATION);
}

}  // namespace
