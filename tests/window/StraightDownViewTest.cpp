// The camera tilted to exactly 90 degrees, as fourteen 'f' presses from the start leave it: it
// looks straight down its up axis onto the figure, and the mouse still hits what it shows.

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ragdoll/RagDoll.h"
#include "render/GLDebugDrawer.h"
#include "tests/window/GlWindow.h"

namespace {

using Colour = Picture::Colour;

bool near(int value, int wanted, int by) {
    return std::abs(value - wanted) <= by;
}
// The ground's lit checker: white squares and light grey ones.
bool ground(const Colour& c) {
    return (c.r > 245 && c.g > 245 && near(c.b, 203, 6)) ||
           (near(c.r, 180, 6) && near(c.g, 180, 6) && near(c.b, 143, 6));
}
// The figure's odd bodies, which never sleep: blue.
bool figureBlue(const Colour& c) {
    return c.b > 120 && c.r < 60 && c.g < 60;
}

int count(const Picture& picture, bool (*test)(const Colour&)) {
    int n = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            n += test(picture.at(x, y));
    }
    return n;
}

// Whether the shot box touches one of the figure's bodies.
bool touches(btDynamicsWorld* world, const btCollisionObject* box, const RagDoll& figure) {
    btDispatcher* dispatcher = world->getDispatcher();
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0)
            continue;
        const btCollisionObject* other = nullptr;
        if (manifold->getBody0() == box)
            other = manifold->getBody1();
        else if (manifold->getBody1() == box)
            other = manifold->getBody0();
        if (other != nullptr && std::find(std::begin(figure.bodies), std::end(figure.bodies),
                                          other) != std::end(figure.bodies))
            return true;
    }
    return false;
}

// The program's stage with its own camera, which follows the figure, in a real window.
struct StageInWindow {
    StageInWindow() {
        gl_window::open();
        sceneDebugDrawer.setDebugMode(0);
        stage.setupPhysics();
        stage.initGraphics();
        stage.onReshape(gl_window::kWidth, gl_window::kHeight);
        // The figure falls from its spawn height and stands.
        for (int i = 0; i < 120; ++i)
            stage.advanceWorld(RagdollStage::kMaxFrameMicros);
        stage.debugKeys().turnOn(btIDebugDraw::DBG_NoHelpText);
    }
    Picture frame() { return gl_window::drawnFrame(stage); }
    RagdollStage stage;
};

TEST(StraightDownView, FourteenTiltStepsLookStraightDownOntoTheFigureAndTheMouseHitsWhatItShows) {
    StageInWindow scene;
    RagdollStage& stage = scene.stage;
    for (int i = 0; i < 14; ++i)
        stage.onKey('f', 0, 0);
    ASSERT_EQ(stage.camera().getElevation(), 90.f);
    sceneDebugDrawer.setDebugMode(0);  // the keys handed the joints' debug drawing over
    for (float distance : {0.1f, 1.f, 5.f}) {
        SCOPED_TRACE("distance " + std::to_string(distance));
        stage.camera().setViewDistance(distance);
        EXPECT_GT(count(scene.frame(), ground), 640 * 480 / 4) << "the ground";
    }
    stage.camera().setViewDistance(10);
    const Picture picture = scene.frame();
    EXPECT_GT(count(picture, ground), 640 * 480 / 4) << "the ground below the figure";
    EXPECT_GT(count(picture, figureBlue), 150) << "the figure's head";

    // Where the frame drew the figure's left upper arm, away from the window's centre. A ray
    // turned against the drawn view would hit the ground or the other arm there.
    const RagDoll& figure = *stage.ragdolls[0];
    const btVector3 arm = figure.bodies[LeftUpperArm]->getWorldTransform().getOrigin();
    GLdouble model[16], projection[16], wx, wy, wz;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    ASSERT_EQ(gluProject(arm.x(), arm.y(), arm.z(), model, projection, viewport, &wx, &wy, &wz),
              GL_TRUE);
    ASSERT_TRUE(std::isfinite(wx) && std::isfinite(wy));
    const int px = int(wx), py = gl_window::kHeight - 1 - int(wy);
    ASSERT_TRUE(px >= 0 && px < 640 && py >= 0 && py < 480) << px << "," << py;
    ASSERT_GT(std::hypot(px - 320, py - 240), 15) << "the arm is at the centre";
    EXPECT_FALSE(ground(picture.at(px, py))) << "the arm is not drawn at " << px << "," << py;

    // A left press there grabs a body of the figure.
    stage.onMouseButton(0, 0, px, py);
    EXPECT_EQ(stage.grabber().getGrabbedBody(), figure.bodies[LeftUpperArm])
        << "pixel " << px << "," << py;
    stage.onMouseButton(0, 1, px, py);

    // A right press there shoots a box that hits the figure.
    const int before = stage.dynamicsWorld->getNumCollisionObjects();
    stage.onMouseButton(2, 0, px, py);
    stage.onMouseButton(2, 1, px, py);
    ASSERT_EQ(stage.dynamicsWorld->getNumCollisionObjects(), before + 1);
    const btCollisionObject* box = stage.dynamicsWorld->getCollisionObjectArray()[before];
    bool hit = false;
    for (int i = 0; i < 60 && !hit; ++i) {
        stage.advanceWorld(RagdollStage::kMaxFrameMicros);
        hit = touches(stage.dynamicsWorld, box, figure);
    }
    EXPECT_TRUE(hit) << "the shot at pixel " << px << "," << py << " missed the figure";
}

}  // namespace
