/*
 * Sends key presses to onKey and checks what they change. Most tests use a bare application on its
 * own small world, which records steps, resets and shots so that they can be counted; the profiler
 * and world dump tests use the full scene. The debug mode is followed along its whole path, from
 * the key's bit to the drawer attached to the world. The library's deactivation switch is a global
 * that outlives each application, so the test of 'd' ends with it off.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GlutDemoApplication.h"
#include "app/Profiler.h"
#include "render/GL_ShapeDrawer.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The framework on a tiny world of its own, recording the operations that keys trigger.
class KeyTestApplication : public GlutDemoApplication {
public:
    // The drawer has to be attached here, because the tests read the debug mode that onKey passes
    // on to the world's drawer.
    void setupPhysics() override {
        auto* configuration = new btDefaultCollisionConfiguration();
        dynamicsWorld = new btDiscreteDynamicsWorld(
            new btCollisionDispatcher(configuration), new btDbvtBroadphase(),
            new btSequentialImpulseConstraintSolver(), configuration);
        dynamicsWorld->setDebugDrawer(&drawer);
    }
    void stepAndRender() override { ++steps; }
    // Counts the call and still runs the framework's own reset, so the space key is tested with
    // its real effect.
    void resetScene() override {
        ++resets;
        DemoApplication::resetScene();
    }
    // Keeps the target instead of adding a body, so a test can count the shots and compare where
    // they were aimed.
    void fireBox(const btVector3& destination) override { shots.push_back(destination); }

    // The drawing calls do nothing; what counts is the mode. It starts at -1, which no set of the
    // key bits used here gives, so a mode of 0 in the drawer proves that onKey handed it over.
    struct Drawer : btIDebugDraw {
        void drawLine(const btVector3&, const btVector3&, const btVector3&) override {}
        void drawContactPoint(const btVector3&, const btVector3&, btScalar, int,
                              const btVector3&) override {}
        void reportErrorWarning(const char*) override {}
        void draw3dText(const btVector3&, const char*) override {}
        void setDebugMode(int mode) override { this->mode = mode; }
        int getDebugMode() const override { return mode; }
        int mode = -1;
    } drawer;

    int steps = 0;
    int resets = 0;
    std::vector<btVector3> shots;
};

// One row of the key table. The reader returns a double so that switches, counts, angles and
// distances can share one before-and-after comparison.
struct KeyCase {
    unsigned char key;
    const char* what;
    std::function<double(KeyTestApplication&)> read;
    double change;  // the field's value after the key minus before
};

// Gives 1 or 0 instead of the bit's own value, so a row for bit 4096 expects the same change of 1
// as a row for bit 1.
double debugBit(KeyTestApplication& app, int bit) {
    return (app.debugKeys().getDebugMode() & bit) ? 1 : 0;
}

TEST(KeyMap, EachKeyChangesItsField) {
    // A switch that starts off changes by 1; texturing starts on, so its change is -1. The 355 for
    // 'l' is a step of -5 degrees wrapped round: from 0 to 355.
    const std::vector<KeyCase> cases = {
        {'o', "orthographic", [](auto& a) { return a.camera().getOrthographic(); }, 1},
        {'i', "idle", [](auto& a) { return a.idle; }, 1},
        {'g', "shadows", [](auto& a) { return a.shadowsEnabled; }, 1},
        {'u', "texturing", [](auto& a) { return a.shapeDrawer->isTextureEnabled(); }, -1},
        {'+', "shot speed", [](auto& a) { return a.grabber().getShotSpeed(); }, 10},
        {'-', "shot speed", [](auto& a) { return a.grabber().getShotSpeed(); }, -10},
        {'l', "azimuth", [](auto& a) { return a.camera().getAzimuth(); }, 355},
        {'r', "azimuth", [](auto& a) { return a.camera().getAzimuth(); }, 5},
        {'f', "elevation", [](auto& a) { return a.camera().getElevation(); }, 5},
        {'b', "elevation", [](auto& a) { return a.camera().getElevation(); }, -5},
        {'z', "distance", [](auto& a) { return a.camera().getViewDistance(); }, -0.4},
        {'x', "distance", [](auto& a) { return a.camera().getViewDistance(); }, 0.4},
        {'s', "steps", [](auto& a) { return a.steps; }, 1},
        {' ', "resets", [](auto& a) { return a.resets; }, 1},
        {'.', "shots", [](auto& a) { return double(a.shots.size()); }, 1},
        {'w', "bit 1", [](auto& a) { return debugBit(a, 1); }, 1},
        {'a', "bit 2", [](auto& a) { return debugBit(a, 2); }, 1},
        {'y', "bit 4", [](auto& a) { return debugBit(a, 4); }, 1},
        {'c', "bit 8", [](auto& a) { return debugBit(a, 8); }, 1},
        {'d', "bit 16", [](auto& a) { return debugBit(a, 16); }, 1},
        {'h', "bit 32", [](auto& a) { return debugBit(a, 32); }, 1},
        {'t', "bit 64", [](auto& a) { return debugBit(a, 64); }, 1},
        {'p', "bit 128", [](auto& a) { return debugBit(a, 128); }, 1},
        {'m', "bit 256", [](auto& a) { return debugBit(a, 256); }, 1},
        {'n', "bit 512", [](auto& a) { return debugBit(a, 512); }, 1},
        {'1', "bit 1024", [](auto& a) { return debugBit(a, 1024); }, 1},
        {'C', "bit 2048", [](auto& a) { return debugBit(a, 2048); }, 1},
        {'L', "bit 4096", [](auto& a) { return debugBit(a, 4096); }, 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string("key '") + char(c.key) + "' " + c.what);
        // A new application for each row keeps one key's change out of the next row's starting
        // values.
        KeyTestApplication app;
        app.setupPhysics();
        const double before = c.read(app);
        app.onKey(c.key, 0, 0);
        EXPECT_NEAR(c.read(app) - before, c.change, 1e-5);
        // Every key hands the whole debug mode to the world's drawer.
        EXPECT_EQ(app.drawer.mode, app.debugKeys().getDebugMode());
    }
}

TEST(KeyMap, UnmappedKeysChangeNothingButStillUpdateTheDrawer) {
    for (unsigned char key : {'E', 'k', '!', '\x7f', '\xff', '\0'}) {
        KeyTestApplication app;
        app.setupPhysics();
        // 6144 is 2048 + 4096, the bits of 'C' and 'L' in the table above. Starting from a mode
        // other than 0 shows that an unmapped key neither clears nor changes it.
        app.debugKeys().setDebugMode(6144);
        app.onKey(key, 3, 4);
        EXPECT_EQ(app.debugKeys().getDebugMode(), 6144) << int(key);
        EXPECT_EQ(app.drawer.mode, 6144) << int(key);
        EXPECT_EQ(app.steps + app.resets + int(app.shots.size()), 0) << int(key);
    }
}

TEST(KeyMap, TogglesReturnOnTheSecondPress) {
    KeyTestApplication app;
    app.setupPhysics();
    for (unsigned char key : {'o', 'i', 'g', 'w', 'C'}) {
        app.onKey(key, 0, 0);
        app.onKey(key, 0, 0);
    }
    EXPECT_EQ(app.camera().getOrthographic(), 0);
    EXPECT_FALSE(app.idle);
    EXPECT_FALSE(app.shadowsEnabled);
    EXPECT_EQ(app.debugKeys().getDebugMode(), 0);
}

TEST(KeyMap, DKeepsTheLibraryDeactivationSwitchInStep) {
    KeyTestApplication app;
    app.setupPhysics();
    for (int press = 1; press <= 3; ++press) {
        app.onKey('d', 0, 0);
        EXPECT_EQ(gDisableDeactivation, (app.debugKeys().getDebugMode() & 16) != 0)
            << "press " << press;
    }
    // The fourth press takes the bit off again, so the global switch is not left on for the tests
    // that follow.
    app.onKey('d', 0, 0);
    EXPECT_FALSE(gDisableDeactivation);
}

TEST(KeyMap, OneEntersTheFirstProfilerChildAndTogglesCcd) {
    SceneUnderTest scene;
    scene.step();
    ProfileIterator& profile = *scene.stage.profileIterator;
    ASSERT_TRUE(profile.Is_Root());

    // The root holds "stepSimulation" and "debugDrawWorld"; '1' enters the first one listed.
    profile.First();
    // The name is read before the press, so the test does not depend on which of the two children
    // comes first.
    const std::string first = profile.Get_Current_Name();
    scene.stage.onKey('1', 0, 0);
    EXPECT_FALSE(profile.Is_Root());
    EXPECT_EQ(profile.Get_Current_Parent_Name(), first);
    EXPECT_EQ(scene.stage.debugKeys().getDebugMode() & 1024, 1024);

    // A child that does not exist leaves the iterator where it is.
    const char* level = profile.Get_Current_Parent_Name();
    scene.stage.onKey('9', 0, 0);
    EXPECT_STREQ(profile.Get_Current_Parent_Name(), level);

    scene.stage.onKey('0', 0, 0);
    EXPECT_TRUE(profile.Is_Root());
    // A second '0' asks to go up from the root, which has no parent; the iterator has to stay
    // there.
    scene.stage.onKey('0', 0, 0);
    EXPECT_TRUE(profile.Is_Root());
}

TEST(KeyMap, DotShootsTowardThePixelUnderThePointer) {
    KeyTestApplication app;
    app.setupPhysics();
    app.camera().setScreenSize(640, 480);
    app.placeCamera();
    app.onKey('.', 320, 240);
    ASSERT_EQ(app.shots.size(), 1u);
    // Exact equality is right here: the key does not move the camera, so both sides come from the
    // same calculation on the same values.
    EXPECT_EQ(app.shots[0], app.camera().rayToPixel(320, 240));
}

TEST(KeyMap, EqualsDumpsTheWorldIntoTheWorkingFolder) {
    TemporaryFolder folder;
    SceneUnderTest scene;
    scene.stage.onKey('=', 0, 0);
    FILE* file = std::fopen("testFile.bullet", "rb");
    ASSERT_NE(file, nullptr);
    // Six characters are read into seven zeroed bytes, and the last zero ends the string for the
    // comparison.
    char magic[7] = {};
    EXPECT_EQ(std::fread(magic, 1, 6, file), 6u);
    std::fclose(file);
    EXPECT_STREQ(magic, "BULLET");
}

}  // namespace
