// Input the program must take calmly: every byte as a key, special key codes outside the map,
// releases without presses, repeat floods, mouse buttons above 2, motion far outside the
// window, degenerate window sizes and cameras, and many figures spawned at the one spawn point.
// Each test ends by stepping the real world and checking that it is still sound.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/GlutSession.h"
#include "app/InputCodes.h"
#include "app/WorldDump.h"
#include "ragdoll/RagDoll.h"
#include "tests/support/DumpReader.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

bool isFinite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Every body of the world has a finite place, orientation and velocity.
::testing::AssertionResult worldIsFinite(btDynamicsWorld* world) {
    const btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btTransform& transform = objects[i]->getWorldTransform();
        bool finite = isFinite(transform.getOrigin());
        for (int row = 0; row < 3; ++row)
            finite = finite && isFinite(transform.getBasis()[row]);
        if (const btRigidBody* body = btRigidBody::upcast(objects[i]))
            finite = finite && isFinite(body->getLinearVelocity()) &&
                     isFinite(body->getAngularVelocity());
        if (!finite)
            return ::testing::AssertionFailure()
                   << "body " << i << " of " << objects.size() << " is not finite";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult cameraIsFinite(const DemoApplication& app) {
    if (std::isfinite(app.camera().getAzimuth()) && std::isfinite(app.camera().getElevation()) &&
        std::isfinite(app.camera().getViewDistance()) && isFinite(app.camera().getCameraTarget()) &&
        isFinite(app.camera().getCameraPosition()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "camera: azimuth " << app.camera().getAzimuth() << ", elevation "
           << app.camera().getElevation() << ", distance " << app.camera().getViewDistance()
           << ", eye (" << app.camera().getCameraPosition().x() << ", "
           << app.camera().getCameraPosition().y() << ", " << app.camera().getCameraPosition().z()
           << ")";
}

// The farthest apart two parts of one figure are.
float figureSpan(const RagDoll& figure) {
    float span = 0;
    for (const btRigidBody* a : figure.bodies)
        for (const btRigidBody* b : figure.bodies)
            span = std::max(
                span,
                (a->getWorldTransform().getOrigin() - b->getWorldTransform().getOrigin()).length());
    return span;
}

class BadInput : public ::testing::Test {
protected:
    BadInput() {
        // The window's size as the first reshape gives it; no GL context is needed for the
        // camera and the keys.
        scene.stage.camera().setScreenSize(640, 480);
    }
    ~BadInput() override { glut_session::setOfflineModifiers(0); }

    // A few seconds of the program's fixed steps; the world must stay sound through them.
    void runOn(int frames = 120) {
        scene.step(frames);
        EXPECT_TRUE(worldIsFinite(scene.world()));
        EXPECT_TRUE(cameraIsFinite(scene.stage));
    }

    TemporaryFolder folder;  // '=' writes its dump here
    SceneUnderTest scene;
};

// Window positions as X reports them: inside, on the edges, and far outside while a button
// holds the pointer (X coordinates are 16-bit).
const std::initializer_list<std::pair<int, int>> kPositions = {
    {320, 240}, {0, 0}, {639, 479}, {-32768, -32768}, {32767, 32767}, {-1, 100000}};

const std::initializer_list<int> kModifierSets = {0, input::kShift, input::kAlt, input::kCtrl,
                                                  input::kShift | input::kAlt};

TEST_F(BadInput, EveryByteAsAnAsciiKey) {
    // 's' draws a frame, which needs a window; the world steps below instead.
    for (int modifiers : kModifierSets) {
        glut_session::setOfflineModifiers(modifiers);
        for (const auto& [x, y] : kPositions) {
            for (int key = 0; key < 256; ++key) {
                if (key == 's')
                    continue;
                scene.stage.onKey(static_cast<unsigned char>(key), x, y);
                scene.stage.onKeyUp(static_cast<unsigned char>(key), x, y);
            }
            scene.step(5);
        }
    }
    runOn();
    // Each round of keys spawned one figure ('e') and shot one box ('.'), whatever the modifiers
    // and the pointer: nothing was lost and nothing added twice.
    const int rounds = int(kModifierSets.size() * kPositions.size());
    EXPECT_EQ(scene.stage.ragdolls.size(), 1 + rounds);
    EXPECT_EQ(scene.world()->getNumCollisionObjects(), 3 + BodyPartCount * (1 + rounds) + rounds);
    // '=' wrote the world of the last round, after its shot and before its spawn.
    const LoadedDump dump = readWorldDumpFile(kWorldDumpFile);
    ASSERT_TRUE(dump.loaded);
    EXPECT_EQ(int(dump.bodies.size()), 3 + BodyPartCount * rounds + rounds);
}

TEST_F(BadInput, SpecialKeyCodesOutsideTheMapUnpairedReleasesAndFloods) {
    // GLUT's codes, freeglut's codes for the modifier keys themselves (112 and up), and codes
    // no key has.
    std::vector<int> codes = {
        -2147483647 - 1, -1, 0, 13, 99, 108, 109, 112, 113, 114, 115, 116, 117, 120, 255, 256, 1000,
        2147483647};
    for (int code = 1; code <= 12; ++code)
        codes.push_back(code);
    for (int code = 100; code <= 107; ++code)
        codes.push_back(code);

    for (int modifiers : kModifierSets) {
        glut_session::setOfflineModifiers(modifiers);
        for (int code : codes) {
            for (const auto& [x, y] : kPositions) {
                scene.stage.onSpecialKeyUp(code, x, y);  // a release with no press before it
                scene.stage.onSpecialKey(code, x, y);
            }
        }
        scene.step(5);
        // A repeat flood: one key pressed many times, released once, for each code.
        for (int code : codes) {
            for (int i = 0; i < 200; ++i)
                scene.stage.onSpecialKey(code, 320, 240);
            scene.stage.onSpecialKeyUp(code, 320, 240);
            scene.step(1);
        }
    }
    runOn();
}

TEST_F(BadInput, MouseButtonsAboveTwoAreOnlyRecordedWhenTheyFit) {
    DemoApplication& app = scene.stage;
    // X buttons are numbered 1..255; GLUT passes them on less one.
    for (int button = 3; button <= 254; ++button) {
        app.onMouseButton(0, 1, 320, 240);
        app.onMouseButton(button, 0, 320, 240);
        app.onMouseButton(button, 1, 320, 240);
        EXPECT_EQ(app.camera().getMouseButtons(), 0) << "after button " << button << " went up";
    }
    // A button whose bit does not fit in the set must not land on another button's bit.
    for (int button : {31, 32, 33, 35, 64, 100, 254}) {
        app.onMouseButton(0, 1, 320, 240);
        app.onMouseButton(1, 0, 320, 240);  // middle, bit 2
        app.onMouseButton(button, 0, 320, 240);
        EXPECT_EQ(app.camera().getMouseButtons() & ~(1 << 1), 0)
            << "button " << button << " set the bits " << app.camera().getMouseButtons();
    }
    app.onMouseButton(0, 1, 320, 240);
    runOn();
}

TEST_F(BadInput, DragsAndCameraDragsFarOutsideTheWindow) {
    DemoApplication& app = scene.stage;
    for (int modifiers : kModifierSets) {
        glut_session::setOfflineModifiers(modifiers);
        for (int button : {0, 1, 2, 3, 7}) {
            app.onMouseButton(button, 0, 320, 300);
            for (const auto& [x, y] : kPositions)
                app.onMouseMotion(x, y);
            app.onMouseMotion(320, 240);
            scene.step(2);
            app.onMouseButton(button, 1, 320, 240);
        }
        // Motion with no button held, and a release with no press.
        for (const auto& [x, y] : kPositions)
            app.onMouseMotion(x, y);
        app.onMouseButton(0, 1, -32768, 32767);
    }
    EXPECT_EQ(app.grabber().getGrabConstraint(), nullptr);
    runOn();
}

TEST_F(BadInput, TinyWindowsAndSteepCamerasGiveFiniteRaysAndShots) {
    DemoApplication& app = scene.stage;
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{1, 1},   {1, 2},   {2, 1},   {640, 1},
                          {1, 480}, {640, 0}, {0, 480}, {32767, 1}};
    for (int orthographic : {0, 1}) {
        app.camera().setOrthographic(orthographic);
        for (float elevation : {0.f, 45.f, 89.99f, 90.f, 180.f, 270.f, 359.f}) {
            for (const Size& size : sizes) {
                app.camera().setScreenSize(size.width, size.height);
                app.camera().setElevation(elevation);
                app.placeCamera();
                for (const auto& [x, y] : kPositions) {
                    const btVector3 ray = app.camera().rayToPixel(x, y);
                    ASSERT_TRUE(isFinite(ray)) << "window " << size.width << " x " << size.height
                                               << ", elevation " << elevation << ", pixel (" << x
                                               << ", " << y << "), orthographic " << orthographic;
                }
            }
            // Shots from the last of those cameras.
            app.fireBox(app.camera().rayToPixel(0, 0));
            app.onKey('.', 320, 240);
        }
    }
    app.camera().setScreenSize(640, 480);
    app.camera().setElevation(20);
    runOn();
}

TEST_F(BadInput, ManyFiguresAtTheOneSpawnPointStayFiniteAndWhole) {
    RagdollStage& stage = scene.stage;
    for (int i = 0; i < 29; ++i) {
        stage.onKey('e', 320, 240);
        scene.step(3);  // spawned a few frames apart, as fast as a user could
    }
    if (stage.ragdolls.size() == 0)
        GTEST_SKIP() << "this build spawns no figures";
    ASSERT_EQ(stage.ragdolls.size(), 30);
    for (int second = 0; second < 10; ++second) {
        scene.step(60);
        ASSERT_TRUE(worldIsFinite(scene.world())) << "after " << second + 1 << " s";
    }
    for (int i = 0; i < stage.ragdolls.size(); ++i) {
        // A figure stands about 9 units tall; its joints keep its parts within that.
        EXPECT_LT(figureSpan(*stage.ragdolls[i]), 20.f) << "figure " << i;
    }
}

}  // namespace
