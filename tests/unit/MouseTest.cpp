/*
 * Drives the framework's mouse handlers on a small weightless world and checks grabs, drags, shots
 * and camera moves. The camera is fixed at a round distance, so the tests can work out by hand
 * which world point lies under a pixel. A left press grabs the body under the pointer and a right
 * press fires a box, unless ALT or CTRL is held, in which case the press starts a camera drag.
 * Motion then moves the grab's anchor or the camera, and a release ends either. The held modifier
 * keys belong to the session, not to the application, so they have to be cleared between tests.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/GlutDemoApplication.h"
#include "app/GlutSession.h"
#include "app/InputCodes.h"

namespace {

// GLUT's numbers for the buttons and for press and release. Button n appears in the camera's
// button mask as 1 << n: left is 1, middle 2 and right 4.
constexpr int kLeft = 0, kMiddle = 1, kRight = 2;
constexpr int kDown = 0, kUp = 1;

// A default btTransform leaves its rotation unset, so the identity has to come before the origin.
btTransform placedAt(const btVector3& origin) {
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin(origin);
    return transform;
}

// The framework on a weightless world holding one dynamic box of half size 1 at the origin and
// one static box off to the side. The camera looks from (0, 0, -10) at the origin, so the
// window centre (320, 240) is over the dynamic box.
class MouseApplication : public GlutDemoApplication {
public:
    // Builds the world here, so a test can use the object without calling setupPhysics. A mass of
    // 0 makes the wall static. The camera is placed last, once the screen size, distance and
    // elevation it is worked out from are set.
    MouseApplication() {
        auto* configuration = new btDefaultCollisionConfiguration();
        dynamicsWorld = new btDiscreteDynamicsWorld(
            new btCollisionDispatcher(configuration), new btDbvtBroadphase(),
            new btSequentialImpulseConstraintSolver(), configuration);
        // Without gravity the box stays at the origin until something pulls it, so pixel (320,
        // 240) remains over it.
        dynamicsWorld->setGravity(btVector3(0, 0, 0));
        box = createRigidBody(1, placedAt(btVector3(0, 0, 0)), new btBoxShape(btVector3(1, 1, 1)));
        wall = createRigidBody(0, placedAt(btVector3(6, 0, 0)), new btBoxShape(btVector3(1, 3, 1)));
        camera().setScreenSize(640, 480);
        camera().setViewDistance(10);
        camera().setElevation(0);
        placeCamera();
    }
    // The modifier setting outlives the application; without this, ALT held in one test would turn
    // the next test's presses into camera drags.
    ~MouseApplication() override { glut_session::setOfflineModifiers(0); }
    void setupPhysics() override {}
    void stepAndRender() override {}

    void press(int button, int x, int y) { onMouseButton(button, kDown, x, y); }
    void release(int button, int x, int y) { onMouseButton(button, kUp, x, y); }
    // Each frame is exactly one substep of 1/60 s, so 180 frames are 3 s of simulated time.
    void step(int frames) {
        for (int i = 0; i < frames; ++i)
            dynamicsWorld->stepSimulation(1.f / 60, 1, 1.f / 60);
    }
    // The window pixel over a world point in the plane z = 0 (the camera looks along +z).
    static int pixelX(float worldX) { return int(std::lround(320 - worldX * 240 / 10)); }

    btRigidBody* box = nullptr;
    btRigidBody* wall = nullptr;
};

// Returns the end of a grab constraint that is fixed in the world, which the two kinds store in
// different places. Whatever is not a six-dof constraint is read as a point-to-point one, so pass
// it the constraint of a grab and nothing else.
btVector3 anchorOf(const btTypedConstraint* constraint) {
    if (constraint->getConstraintType() == D6_CONSTRAINT_TYPE) {
        return static_cast<const btGeneric6DofConstraint*>(constraint)
            ->getFrameOffsetA()
            .getOrigin();
    }
    return static_cast<const btPoint2PointConstraint*>(constraint)->getPivotInB();
}

TEST(Grab, SuccessiveGrabsAlternateBetweenPointAndSixDofConstraints) {
    MouseApplication app;
    // The alternation runs over the application's whole run, across releases.
    const bool firstWith6Dof = app.grabber().getGrabWith6Dof();
    for (int grab = 0; grab < 3; ++grab) {
        SCOPED_TRACE("grab " + std::to_string(grab));
        app.press(kLeft, 320, 240);
        ASSERT_NE(app.grabber().getGrabConstraint(), nullptr);
        // Even grabs have the kind read before the loop and odd ones the other kind. If the first
        // is a point grab, grab 1 gives false == false, which is true: six-dof.
        const bool expect6Dof = (grab % 2 == 0) == firstWith6Dof;
        EXPECT_EQ(app.grabber().getGrabConstraint()->getConstraintType(),
                  expect6Dof ? D6_CONSTRAINT_TYPE : POINT2POINT_CONSTRAINT_TYPE);
        EXPECT_EQ(app.grabber().getGrabbedBody(), app.box);
        // A held body must not fall asleep, or it would stop following the pointer while the mouse
        // rests. After the release the state is active and the timer 0, so normal sleeping starts
        // afresh.
        EXPECT_EQ(app.box->getActivationState(), DISABLE_DEACTIVATION);
        EXPECT_EQ(app.dynamicsWorld->getNumConstraints(), 1);
        // The ray from the eye at z = -10 meets the box's face at z = -1.
        EXPECT_NEAR(app.grabber().getGrabDistance(), 9, 1e-4f);
        EXPECT_NEAR((anchorOf(app.grabber().getGrabConstraint()) - btVector3(0, 0, -1)).length(), 0,
                    1e-4f);

        app.release(kLeft, 320, 240);
        EXPECT_EQ(app.grabber().getGrabConstraint(), nullptr);
        EXPECT_EQ(app.grabber().getGrabbedBody(), nullptr);
        EXPECT_EQ(app.dynamicsWorld->getNumConstraints(), 0);
        EXPECT_EQ(app.box->getActivationState(), ACTIVE_TAG);
        EXPECT_EQ(app.box->getDeactivationTime(), 0);
    }
}

TEST(Grab, PressesOnStaticBodiesOrEmptySpaceGrabNothing) {
    MouseApplication app;
    const bool before = app.grabber().getGrabWith6Dof();
    struct PressCase {
        const char* what;
        int x, y;
    };
    // The wall's centre at x = 6 lies over pixel 320 - 6 * 240 / 10 = 176; looking along +z, +x is
    // to the left. Pixel row 10 passes about 9.6 above the origin, well over the box (top at 1)
    // and the wall (top at 3).
    const std::vector<PressCase> cases = {
        {"the static wall", MouseApplication::pixelX(6), 240},
        {"empty space above", 320, 10},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.what);
        app.press(kLeft, c.x, c.y);
        EXPECT_EQ(app.grabber().getGrabConstraint(), nullptr);
        EXPECT_EQ(app.grabber().getGrabbedBody(), nullptr);
        EXPECT_EQ(app.dynamicsWorld->getNumConstraints(), 0);
        app.release(kLeft, c.x, c.y);
    }
    EXPECT_EQ(app.grabber().getGrabWith6Dof(), before)
        << "a missed grab does not use up a constraint kind";
    // A kinematic body is not grabbed either.
    app.box->setCollisionFlags(app.box->getCollisionFlags() |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    // The box still has its mass and lies under this pixel, so the kinematic flag alone is what
    // stops the grab.
    app.press(kLeft, 320, 240);
    EXPECT_EQ(app.grabber().getGrabConstraint(), nullptr);
}

// The framework keeps 4 for ALT or CTRL and or-s in 1 for SHIFT; only the 4 turns a press into
// the start of a camera drag.
TEST(Grab, WithAltOrCtrlHeldAPressNeitherGrabsNorShoots) {
    using input::kAlt;
    using input::kCtrl;
    using input::kShift;
    // One set of held keys, with the value the camera should store for it and whether presses
    // should still act on the world.
    struct Case {
        const char* what;
        int held;
        int modifierKeys;
        bool grabsAndShoots;
    };
    const Case cases[] = {
        {"nothing", 0, 0, true},
        {"SHIFT", kShift, 1, true},
        {"ALT", kAlt, 4, false},
        {"CTRL", kCtrl, 4, false},
        {"ALT and CTRL", kAlt | kCtrl, 4, false},
        {"SHIFT and ALT", kShift | kAlt, 5, false},
        {"SHIFT and CTRL", kShift | kCtrl, 5, false},
        {"SHIFT, ALT and CTRL", kShift | kAlt | kCtrl, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MouseApplication app;
        glut_session::setOfflineModifiers(c.held);
        const int bodies = app.dynamicsWorld->getNumCollisionObjects();
        app.press(kLeft, 320, 240);
        EXPECT_EQ(app.camera().getModifierKeys(), c.modifierKeys);
        EXPECT_EQ(app.grabber().getGrabConstraint() != nullptr, c.grabsAndShoots);
        app.press(kRight, 320, 240);
        EXPECT_EQ(app.camera().getModifierKeys(), c.modifierKeys);
        EXPECT_EQ(app.dynamicsWorld->getNumCollisionObjects(), bodies + (c.grabsAndShoots ? 1 : 0));
        // Neither button has been released yet, so the bits of left (1) and right (4) are both
        // set, whether or not the presses acted.
        EXPECT_EQ(app.camera().getMouseButtons(), 1 | 4);
        app.release(kLeft, 320, 240);
    }
}

TEST(Grab, AnyReleaseClearsEveryButtonAndReleasingWithoutAGrabDoesNothing) {
    MouseApplication app;
    // With ALT held the left press grabs nothing, so this part tests the button mask and pointer
    // position alone.
    glut_session::setOfflineModifiers(input::kAlt);
    app.press(kLeft, 1, 2);
    app.press(kMiddle, 3, 4);
    app.press(5, 5, 6);
    EXPECT_EQ(app.camera().getMouseButtons(), 1 | 2 | 32);
    EXPECT_EQ(app.camera().getMouseX(), 5);
    EXPECT_EQ(app.camera().getMouseY(), 6);
    // The right button was not down, yet its release empties the mask: a release counts for all
    // buttons, not just its own.
    app.release(kRight, 7, 8);
    EXPECT_EQ(app.camera().getMouseButtons(), 0);

    glut_session::setOfflineModifiers(0);
    const btVector3 before = app.box->getWorldTransform().getOrigin();
    app.release(kLeft, 320, 240);
    EXPECT_EQ(app.grabber().getGrabConstraint(), nullptr);
    EXPECT_EQ(app.dynamicsWorld->getNumConstraints(), 0);
    // No step has run since the position was read, so the two must be exactly equal.
    EXPECT_EQ(app.box->getWorldTransform().getOrigin(), before);
}

TEST(Grab, APressWhileHoldingReplacesTheGrabInsteadOfLeavingOneBehind) {
    MouseApplication app;
    app.press(kLeft, 320, 240);
    ASSERT_NE(app.grabber().getGrabConstraint(), nullptr);
    // A release that never arrived (the pointer left the window with the button down).
    app.press(kLeft, 330, 250);
    EXPECT_EQ(app.dynamicsWorld->getNumConstraints(), 1);
    // The one constraint left has to be the one the grabber knows. An older one would stay in the
    // world after the release and keep the box tied to its anchor.
    EXPECT_EQ(app.dynamicsWorld->getConstraint(0), app.grabber().getGrabConstraint());
    app.release(kLeft, 330, 250);
    EXPECT_EQ(app.dynamicsWorld->getNumConstraints(), 0);
}

TEST(Drag, TheHeldPointFollowsThePointerAtTheGrabDistance) {
    for (int kind = 0; kind < 2; ++kind) {
        MouseApplication app;
        // Grabs alternate their kind: the second pass lets one grab go by first.
        for (int before = 0; before < kind; ++before) {
            app.press(kLeft, 320, 240);
            app.release(kLeft, 320, 240);
        }
        const bool with6Dof = app.grabber().getGrabWith6Dof();
        SCOPED_TRACE(with6Dof ? "six-dof grab" : "point-to-point grab");
        app.press(kLeft, 320, 240);
        ASSERT_NE(app.grabber().getGrabConstraint(), nullptr);
        // The grabbed point in the box's own coordinates: the middle of the face toward the
        // camera. It moves and turns with the box, so its place can be found again after the
        // steps.
        const btVector3 localPick =
            app.box->getCenterOfMassTransform().inverse() * btVector3(0, 0, -1);

        app.onMouseMotion(400, 300);
        // The grab distance of 9 was fixed at the press, so the anchor moves on a sphere about the
        // eye, not in a plane. For pixel (400, 300) it comes to about (-2.8, -2.1, -1.7).
        const btVector3 towardPixel =
            (app.camera().rayToPixel(400, 300) - app.camera().getCameraPosition()).normalized();
        const btVector3 anchor = anchorOf(app.grabber().getGrabConstraint());
        EXPECT_NEAR((anchor - (app.camera().getCameraPosition() + towardPixel * 9)).length(), 0,
                    1e-4f);
        EXPECT_EQ(app.camera().getMouseX(), 400);
        EXPECT_EQ(app.camera().getMouseY(), 300);

        // The world pulls the grabbed point of the box to the anchor.
        app.step(180);
        const btVector3 picked = app.box->getCenterOfMassTransform() * localPick;
        EXPECT_LT((picked - anchor).length(), 0.1f);
        // The anchor is about 3.9 from the origin and the box's centre is 1 from the grabbed
        // point, so the centre ends more than 2 away however a point grab lets the box swing.
        EXPECT_GT((app.box->getWorldTransform().getOrigin()).length(), 2.f);
        if (with6Dof) {
            // The six-dof grab also holds the orientation the box had when it was grabbed.
            EXPECT_LT(app.box->getWorldTransform().getRotation().getAngle(), 0.05f);
        }
        app.release(kLeft, 400, 300);
    }
}

TEST(Drag, OrthographicGrabsStartTheRayInFrontAndKeepTheAnchorDepth) {
    MouseApplication app;
    app.camera().setOrthographic(1);
    app.placeCamera();
    // In this projection the window's right is +x; pixel (340, 240) is over x = 10 * 20 / 240.
    const float worldX = 10.f * 20 / 240;
    app.press(kLeft, 340, 240);
    ASSERT_NE(app.grabber().getGrabConstraint(), nullptr);
    EXPECT_NEAR(app.grabber().getGrabDistance(), 100 - 1, 1e-3f)
        << "from z = -100 to the box face at z = -1";
    const btVector3 anchor = anchorOf(app.grabber().getGrabConstraint());
    EXPECT_NEAR(anchor.x(), worldX, 1e-4f);
    EXPECT_NEAR(anchor.z(), -1, 1e-4f);

    // Rays are parallel in this projection, so the anchor keeps z = -1 and just x and y follow the
    // pointer. The pixel is 120 above the centre, and 120 * 10 / 240 = 5.
    app.onMouseMotion(320, 120);
    const btVector3 moved = anchorOf(app.grabber().getGrabConstraint());
    EXPECT_NEAR(moved.x(), 0, 1e-4f);
    EXPECT_NEAR(moved.y(), 5, 1e-4f);
    EXPECT_NEAR(moved.z(), -1, 1e-4f);
    app.release(kLeft, 320, 120);
}

TEST(Shot, ARightPressFiresOneBoxFromTheEyeTowardThePixel) {
    MouseApplication app;
    const int before = app.dynamicsWorld->getNumCollisionObjects();
    app.press(kRight, 100, 50);
    ASSERT_EQ(app.dynamicsWorld->getNumCollisionObjects(), before + 1);
    // New objects go to the end of the world's array, so the old count is the index of the shot.
    btRigidBody* shot = btRigidBody::upcast(app.dynamicsWorld->getCollisionObjectArray()[before]);
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->getInvMass(), 1.f);
    EXPECT_EQ(shot->getWorldTransform().getOrigin(), app.camera().getCameraPosition());
    EXPECT_EQ(shot->getWorldTransform().getRotation(), btQuaternion(0, 0, 0, 1));
    const btVector3 direction =
        (app.camera().rayToPixel(100, 50) - app.camera().getCameraPosition()).normalized();
    EXPECT_NEAR((shot->getLinearVelocity() - direction * 40).length(), 0, 1e-3f);
    EXPECT_EQ(shot->getAngularVelocity(), btVector3(0, 0, 0));
    // At speed 40 the box moves 40 / 60 = 0.67 in a step of 1/60 s. That is over the threshold of
    // 0.5, so the library sweeps a sphere along the path, and a fast shot does not pass through
    // thin bodies between two steps.
    EXPECT_FLOAT_EQ(shot->getCcdMotionThreshold(), 0.5f);
    EXPECT_FLOAT_EQ(shot->getCcdSweptSphereRadius(), 0.9f);
    ASSERT_EQ(shot->getCollisionShape()->getShapeType(), BOX_SHAPE_PROXYTYPE);
    const auto* shape = static_cast<const btBoxShape*>(shot->getCollisionShape());
    EXPECT_NEAR((shape->getHalfExtentsWithMargin() - btVector3(0.5f, 0.5f, 0.5f)).length(), 0,
                1e-5f);

    // Releasing the right button fires nothing; '+' raises the speed of the next shot, and the
    // shot boxes share one shape.
    app.release(kRight, 100, 50);
    EXPECT_EQ(app.dynamicsWorld->getNumCollisionObjects(), before + 1);
    app.onKey('+', 0, 0);
    app.press(kRight, 320, 240);
    ASSERT_EQ(app.dynamicsWorld->getNumCollisionObjects(), before + 2);
    btRigidBody* second =
        btRigidBody::upcast(app.dynamicsWorld->getCollisionObjectArray()[before + 1]);
    // The key adds 10 to the starting speed of 40.
    EXPECT_NEAR(second->getLinearVelocity().length(), 50, 1e-3f);
    EXPECT_EQ(second->getCollisionShape(), shot->getCollisionShape());
}

TEST(Shot, AFullWorldTakesNoShotAndSaysSoOnce) {
    MouseApplication app;
    btSphereShape filler(0.1f);
    // Exactly as many objects as the world has room for. The vector gets its full size at once
    // because the world stores pointers to its elements, which growing it would move.
    std::vector<btCollisionObject> objects(DemoApplication::kMaxBodies -
                                           app.dynamicsWorld->getNumCollisionObjects());
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i].setCollisionShape(&filler);
        // Rows of 128, one unit apart and high above the other bodies, so spheres of radius 0.1 do
        // not touch. Object 130 goes to x = 2, z = 1.
        objects[i].getWorldTransform().setOrigin(btVector3(float(i % 128), 50, float(i / 128)));
        app.dynamicsWorld->addCollisionObject(&objects[i]);
    }
    const int full = app.dynamicsWorld->getNumCollisionObjects();
    testing::internal::CaptureStderr();
    app.press(kRight, 320, 240);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.dynamicsWorld->getNumCollisionObjects(), full);
    EXPECT_NE(said.find("shot"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // The objects and their shape are destroyed before the application, as they were declared
    // after it, so they have to leave the world while they still exist.
    for (btCollisionObject& object : objects)
        app.dynamicsWorld->removeCollisionObject(&object);
}

TEST(CameraDrag, WithAltHeldTheMouseOrbitsZoomsAndPans) {
    MouseApplication app;
    glut_session::setOfflineModifiers(input::kAlt);

    app.press(kLeft, 100, 100);
    // The pointer goes 10 pixels right and 5 up. At 0.2 degrees a pixel that is +2 for the azimuth
    // and -1 for the elevation.
    app.onMouseMotion(110, 95);
    EXPECT_NEAR(app.camera().getAzimuth(), 2, 1e-5f);
    EXPECT_NEAR(app.camera().getElevation(), -1, 1e-5f);
    app.release(kLeft, 110, 95);

    app.press(kRight, 100, 100);
    // Moving 50 pixels down brings the camera 1 unit nearer, from 10 to 9. The next 850 pixels
    // would take it past the target, which is where the lower limit comes in.
    app.onMouseMotion(100, 150);
    EXPECT_NEAR(app.camera().getViewDistance(), 9, 1e-5f);
    app.onMouseMotion(100, 1000);
    EXPECT_FLOAT_EQ(app.camera().getViewDistance(), 0.1f) << "the zoom stops at 0.1";
    app.release(kRight, 100, 1000);

    app.camera().setViewDistance(10);
    app.placeCamera();
    // The world offsets for one pixel of pointer movement. They are taken before the drag because
    // panning moves the camera they are measured from.
    const btVector3 horizontal = app.camera().rayToPixel(0, 0) - app.camera().rayToPixel(1, 0);
    const btVector3 vertical = app.camera().rayToPixel(0, 0) - app.camera().rayToPixel(0, 1);
    app.press(kMiddle, 200, 200);
    app.onMouseMotion(230, 190);
    const btVector3 expected = horizontal * 30 * 0.001f + vertical * -10 * 0.001f;
    EXPECT_NEAR((app.camera().getCameraTarget() - expected).length(), 0, 1e-4f);
    // The 2 degrees are left over from the orbit at the start of this test.
    EXPECT_NEAR(app.camera().getAzimuth(), 2, 1e-5f) << "a middle drag does not orbit";
}

TEST(CameraDrag, WithoutTheModifierOrWithTheWheelButtonTheCameraStays) {
    MouseApplication app;
    app.press(kRight, 100, 100);  // fires a box, starts no camera drag
    app.onMouseMotion(150, 180);
    EXPECT_FLOAT_EQ(app.camera().getViewDistance(), 10);
    app.release(kRight, 150, 180);

    glut_session::setOfflineModifiers(input::kCtrl);
    // GLUT reports the wheel as button 3. With its bit still in the mask, the left button no
    // longer orbits even though CTRL is held, but the pointer position is still recorded.
    app.press(3, 100, 100);
    app.press(kLeft, 100, 100);
    app.onMouseMotion(150, 180);
    EXPECT_FLOAT_EQ(app.camera().getAzimuth(), 0);
    EXPECT_FLOAT_EQ(app.camera().getElevation(), 0);
    EXPECT_EQ(app.camera().getMouseX(), 150);
}

TEST(CameraDrag, OrbitAnglesWrapWithFmod) {
    MouseApplication app;
    glut_session::setOfflineModifiers(input::kAlt);
    app.camera().setAzimuth(359);
    app.camera().setElevation(179);
    app.press(kLeft, 0, 0);
    // Ten pixels add 2 degrees to both angles: the azimuth goes to 361 and wraps at 360 to 1, and
    // the elevation goes to 181 and wraps at 180 to 1.
    app.onMouseMotion(10, 10);
    EXPECT_NEAR(app.camera().getAzimuth(), 1, 1e-4f);
    EXPECT_NEAR(app.camera().getElevation(), 1, 1e-4f);
    // The pointer moves 1800 pixels left, which is -360 degrees: 1 - 360 = -359. The drag leaves
    // this negative, unlike the 'l' key, which wraps to a positive angle. The height is unchanged,
    // so the elevation stays.
    app.onMouseMotion(-1790, 10);
    EXPECT_NEAR(app.camera().getAzimuth(), -359, 1e-3f) << "fmod keeps the sign";
}

}  // namespace
