/*
 * Checks how an orbit view becomes an eye point, how keys and steps change that view, and how
 * window pixels map back to points in the world. The eye is tested first as plain arithmetic
 * through orbitEye, then through an application object that carries the camera and a window size.
 * The step tests start from a known angle or distance, call one or more steps and read both the
 * camera and the recorded placements. The ray tests depend on order: the view is set first,
 * placeCamera then works out the eye, and only after that are pixels turned into points.
 */
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/CameraMath.h"
#include "app/GlutDemoApplication.h"

namespace {

// The tolerance is absolute and applies to each component alone, so tests with coordinates near
// 10000 must pass a wider one than those near the origin.
void expectNear(const btVector3& actual, const btVector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

// The framework's camera on its own, recording the view distance of every placement.
class CameraApplication : public GlutDemoApplication {
public:
    // The 4:3 size matters to the ray tests, which work out their expected widths from 640 and
    // 480.
    CameraApplication() { camera().setScreenSize(640, 480); }
    // The camera needs neither a physics world nor drawing, so both hooks do nothing.
    void setupPhysics() override {}
    void stepAndRender() override {}
    void placeCamera() override {
        // Recorded before the base class runs, so the list keeps the distance as the step passed
        // it in, even when that value is later raised to the floor.
        placedDistances.push_back(camera().getViewDistance());
        DemoApplication::placeCamera();
    }
    // Holds one entry per placement, so its size also tells how often the camera was placed.
    std::vector<float> placedDistances;
};

struct EyeCase {
    const char* what;
    // Filled by position in the cases: azimuth, elevation, distance, target, up vector, then the
    // index of the forward axis, with 2 for z and 0 for x.
    OrbitView view;
    btVector3 expectedEye;
};

// At elevation 30 and distance 7 the eye rises by 3.5 and lies about 6.06 back along z, so the
// target (1, 2, 3) gives roughly (1, 5.5, -3.06). The off-origin target makes a forgotten offset
// visible.
TEST(OrbitEye, SitsAtTheDistanceFromTheTargetTurnedByAzimuthAndElevation) {
    const float d = 7;
    const btVector3 target(1, 2, 3);
    const float s30 = std::sin(30 * M_PI / 180), c30 = std::cos(30 * M_PI / 180);
    const std::vector<EyeCase> cases = {
        {"straight behind the target on -z",
         {0, 0, d, target, {0, 1, 0}, 2},
         target + btVector3(0, 0, -d)},
        {"a positive elevation lifts the eye",
         {0, 30, d, target, {0, 1, 0}, 2},
         target + btVector3(0, d * s30, -d * c30)},
        {"a negative elevation lowers it",
         {0, -30, d, target, {0, 1, 0}, 2},
         target + btVector3(0, -d * s30, -d * c30)},
        {"azimuth 90 turns the eye onto -x",
         {90, 0, d, target, {0, 1, 0}, 2},
         target + btVector3(-d, 0, 0)},
        {"azimuth 180 puts it on +z",
         {180, 0, d, target, {0, 1, 0}, 2},
         target + btVector3(0, 0, d)},
        {"elevation 90 is straight above",
         {0, 90, d, target, {0, 1, 0}, 2},
         target + btVector3(0, d, 0)},
        {"forward axis x with up z", {0, 0, d, target, {0, 0, 1}, 0}, target + btVector3(-d, 0, 0)},
        {"zero distance stays on the target", {40, 30, 0, target, {0, 1, 0}, 2}, target},
    };
    for (const EyeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const btVector3 eye = orbitEye(c.view);
        expectNear(eye, c.expectedEye, 1e-4f);
        // Turning must not change the length, so the eye keeps its distance at any angle,
        // including a distance of zero.
        EXPECT_NEAR((eye - c.view.target).length(), c.view.distance, 1e-4f);
    }
}

// One zoom step is 0.4. From 0.3 the placement sees -0.1, and only afterwards does the stored
// distance read 0.1. A second step starts from 0.1 and ends there again.
TEST(CameraSteps, ZoomInMayGoBelowTheFloorForOnePlacementOnly) {
    CameraApplication app;
    app.camera().setViewDistance(0.3f);
    app.zoomIn();
    ASSERT_EQ(app.placedDistances.size(), 1u);
    EXPECT_NEAR(app.placedDistances[0], -0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(app.camera().getViewDistance(), 0.1f);
    app.zoomIn();
    EXPECT_FLOAT_EQ(app.camera().getViewDistance(), 0.1f);

    // Zooming out has no upper limit.
    app.camera().setViewDistance(9999.8f);
    // The result is 10000.2, where neighbouring floats are about 0.001 apart; hence the wider
    // tolerance.
    app.zoomOut();
    EXPECT_NEAR(app.camera().getViewDistance(), 10000.2f, 1e-3f);
}

// Each step adds 5 degrees to the starting 20, so 14 steps reach 90, 67 reach 355, the 68th wraps
// 360 to 0 and the 72nd is back at 20.
TEST(CameraSteps, TiltUpWrapsAtAFullTurnInsteadOfStopping) {
    CameraApplication app;
    ASSERT_FLOAT_EQ(app.camera().getElevation(), 20);
    struct Mark {
        int step;
        float elevation;
    };
    const std::vector<Mark> marks = {{9, 65}, {14, 90}, {67, 355}, {68, 0}, {72, 20}};
    // Counts steps over all marks. The same camera carries on from one mark to the next, so the
    // marks must be in ascending order.
    int done = 0;
    for (const Mark& mark : marks) {
        while (done < mark.step) {
            app.tiltUp();
            ++done;
        }
        EXPECT_FLOAT_EQ(app.camera().getElevation(), mark.elevation)
            << "after " << mark.step << " steps";
    }
    EXPECT_EQ(app.placedDistances.size(), 72u) << "every step places the camera";
}

// Wrapping keeps the remainder and doesn't snap to zero: 357 plus 5 gives 2, and 4 minus 5 gives
// 359. Turning left from 7 gives 2 and shows a step that needs no wrap.
TEST(CameraSteps, TurnsAndTiltsWrapIntoAFullTurn) {
    struct StepCase {
        const char* what;
        void (DemoApplication::*step)();
        float start;
        float expected;
        bool onAzimuth;
    };
    const std::vector<StepCase> cases = {
        {"turnLeft from 0", &DemoApplication::turnLeft, 0, 355, true},
        {"turnLeft from 7", &DemoApplication::turnLeft, 7, 2, true},
        {"turnRight from 355", &DemoApplication::turnRight, 355, 0, true},
        {"turnRight from 356", &DemoApplication::turnRight, 356, 1, true},
        {"tiltDown from 0", &DemoApplication::tiltDown, 0, 355, false},
        {"tiltDown from 4", &DemoApplication::tiltDown, 4, 359, false},
        {"tiltUp from 357", &DemoApplication::tiltUp, 357, 2, false},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        CameraApplication app;
        OrbitCamera& camera = app.camera();
        // The flag chooses the angle that is set before the step, and the same one is read back
        // after it.
        if (c.onAzimuth)
            camera.setAzimuth(c.start);
        else
            camera.setElevation(c.start);
        (app.*c.step)();
        const float field = c.onAzimuth ? camera.getAzimuth() : camera.getElevation();
        EXPECT_FLOAT_EQ(field, c.expected);
        EXPECT_EQ(app.placedDistances.size(), 1u);
    }
}

TEST(CameraSteps, SpecialKeysTiltAndZoomOnly) {
    struct KeyCase {
        int key;
        float elevationChange;
        float distanceChange;
    };
    const std::vector<KeyCase> cases = {
        {GLUT_KEY_UP, 5, 0},           {GLUT_KEY_DOWN, -5, 0}, {GLUT_KEY_PAGE_UP, 0, -0.4f},
        {GLUT_KEY_PAGE_DOWN, 0, 0.4f}, {GLUT_KEY_LEFT, 0, 0},  {GLUT_KEY_RIGHT, 0, 0},
        {GLUT_KEY_HOME, 0, 0},         {GLUT_KEY_F1, 0, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key));
        CameraApplication app;
        app.handleSpecialKey(c.key, 0, 0);
        // The table holds changes, measured from a new camera's elevation of 20 and distance of
        // 15. Page Up must therefore leave 14.6, and the left and right arrows must leave
        // everything as it was.
        EXPECT_NEAR(app.camera().getElevation() - 20.f, c.elevationChange, 1e-5f);
        EXPECT_NEAR(app.camera().getViewDistance() - 15.f, c.distanceChange, 1e-5f);
        EXPECT_FLOAT_EQ(app.camera().getAzimuth(), 0);
    }
}

// With a ninety-degree vertical field, half the height at depth 10000 is also 10000, and half the
// width is 4/3 of that, about 13333. Pixel (0, 0) is the top left corner, so its offset is up and
// towards +x.
TEST(RayToPixel, PerspectiveRaysSpanANinetyDegreeVerticalField) {
    CameraApplication app;
    app.camera().setCameraTarget(btVector3(2, 1, 0));
    app.camera().setViewDistance(10);
    app.camera().setElevation(0);
    app.placeCamera();
    const btVector3 eye = app.camera().getCameraPosition();
    // The offsets below are measured from this eye, so its position is settled first.
    expectNear(eye, btVector3(2, 1, -10), 1e-4f);

    // Looking along +z with y up, the window's right is -x. The window is 640 x 480.
    const float aspect = 640.f / 480.f;
    struct PixelCase {
        int x, y;
        btVector3 offset;  // from the eye
    };
    const std::vector<PixelCase> cases = {
        {320, 240, {0, 0, 10000}},
        {0, 0, {10000 * aspect, 10000, 10000}},
        {640, 480, {-10000 * aspect, -10000, 10000}},
        {320, 0, {0, 10000, 10000}},
        {0, 240, {10000 * aspect, 0, 10000}},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE("pixel " + std::to_string(c.x) + "," + std::to_string(c.y));
        // Taking the eye away leaves the ray alone, so the expected offsets don't depend on where
        // the camera stands.
        expectNear(app.camera().rayToPixel(c.x, c.y) - eye, c.offset, 0.05f);
    }
}

// One camera serves all sixteen views because each pass sets both angles and the target again. The
// elevations stay clear of 90 and -90, where the view direction would be parallel to the up
// vector.
TEST(RayToPixel, TheWindowCentreLiesFarAlongTheViewDirectionFromAnyView) {
    CameraApplication app;
    for (float azimuth : {0.f, 37.f, 180.f, 300.f}) {
        for (float elevation : {-60.f, 0.f, 20.f, 75.f}) {
            SCOPED_TRACE("azimuth " + std::to_string(azimuth) + " elevation " +
                         std::to_string(elevation));
            app.camera().setAzimuth(azimuth);
            app.camera().setElevation(elevation);
            app.camera().setCameraTarget(btVector3(-3, 4, 8));
            // The eye read below is brought up to date here, after the new angles and target are
            // in place.
            app.placeCamera();
            const btVector3 direction =
                (app.camera().getCameraTarget() - app.camera().getCameraPosition()).normalized();
            expectNear(app.camera().rayToPixel(320, 240),
                       app.camera().getCameraPosition() + direction * 10000, 0.05f);
        }
    }
}

// Pixels land in the plane through the target at z 5, with x growing to the right, unlike in the
// perspective test. The elevation is left at its starting value and must not tilt the result.
TEST(RayToPixel, OrthographicPixelsMapOntoTheTargetPlane) {
    CameraApplication app;
    app.camera().setOrthographic(1);
    app.camera().setViewDistance(10);
    app.camera().setCameraTarget(btVector3(3, 4, 5));
    app.placeCamera();
    // Half the height equals the view distance of 10, and the aspect ratio widens it to about
    // 13.33. Pixel (0, 0) therefore maps to about (-10.33, 14, 5).
    const float halfWidth = 10 * 640.f / 480.f;
    struct PixelCase {
        int x, y;
        btVector3 expected;
    };
    const std::vector<PixelCase> cases = {
        {320, 240, {3, 4, 5}},  {0, 0, {3 - halfWidth, 14, 5}}, {640, 480, {3 + halfWidth, -6, 5}},
        {320, 480, {3, -6, 5}}, {320, 0, {3, 14, 5}},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE("pixel " + std::to_string(c.x) + "," + std::to_string(c.y));
        expectNear(app.camera().rayToPixel(c.x, c.y), c.expected, 1e-4f);
    }
    // The view spans twice the distance vertically.
    EXPECT_NEAR((app.camera().rayToPixel(0, 0) - app.camera().rayToPixel(0, 480)).length(), 20,
                1e-4f);
}

// The ratio of 640 is what a height of one would give, which avoids dividing by zero. Both
// projections are tried, since an infinite or NaN component in either would spoil the point.
TEST(RayToPixel, AZeroHeightWindowStillGivesFinitePoints) {
    EXPECT_TRUE(std::isfinite(aspectRatio(640, 0)));
    EXPECT_FLOAT_EQ(aspectRatio(640, 0), 640);
    EXPECT_FLOAT_EQ(aspectRatio(640, 480), 640.f / 480.f);
    for (int orthographic : {0, 1}) {
        CameraApplication app;
        app.camera().setScreenSize(640, 0);
        app.camera().setOrthographic(orthographic);
        app.placeCamera();
        const btVector3 point = app.camera().rayToPixel(10, 0);
        EXPECT_TRUE(std::isfinite(point.x()) && std::isfinite(point.y()) &&
                    std::isfinite(point.z()))
            << "orthographic " << orthographic;
    }
}

// A window of 0 by 0 must not keep the eye from being worked out. With the target at the origin,
// elevation 20 and distance 10 it is about (0, 3.42, -9.40).
TEST(PlaceCamera, BeforeTheFirstReshapeStillComputesTheEye) {
    CameraApplication app;
    app.camera().setScreenSize(0, 0);
    app.camera().setViewDistance(10);
    app.placeCamera();
    expectNear(app.camera().getCameraPosition(),
               btVector3(0, 10 * std::sin(20 * M_PI / 180), -10 * std::cos(20 * M_PI / 180)),
               1e-4f);
}

}  // namespace
