/*
 * Checks the projection and model-view matrices that placeCamera loads into fixed-function OpenGL,
 * with no screen size set, in perspective and orthographic view, and at height zero. Each test
 * makes sure of a current context, sets up the camera, places it and then reads the matrices back.
 * The context outlives the single test, so matrix state carries over from one to the next.
 */
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/GlutDemoApplication.h"

namespace {

// A GL context of our own: one hidden GLUT window on the private X server.
void ensureContext() {
    // A window that is already current is reused, whoever made it.
    if (glutGet(GLUT_INIT_STATE) == 1 && glutGetWindow() != 0)
        return;
    // GLUT may be initialised only once per process; freeglut ends the program on a second
    // attempt.
    if (glutGet(GLUT_INIT_STATE) != 1) {
        int argc = 1;
        char name[] = "window_tests";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
    }
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    glutCreateWindow("camera matrices");
}

// Both hooks are empty, so the tests exercise the camera without a world or a frame.
class CameraApplication : public GlutDemoApplication {
public:
    void setupPhysics() override {}
    void stepAndRender() override {}
};

// Laid out as gluProject takes them; the matrices are column by column, so elements 12 to 14 hold
// the translation.
struct Matrices {
    GLdouble projection[16];
    GLdouble modelView[16];
    GLint viewport[4];
};

// The viewport comes from the arguments and not from GL, because the window made here is 64 by 64
// while the camera is told another size.
Matrices currentMatrices(int width, int height) {
    Matrices m;
    glGetDoublev(GL_PROJECTION_MATRIX, m.projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, m.modelView);
    m.viewport[0] = 0;
    m.viewport[1] = 0;
    m.viewport[2] = width;
    m.viewport[3] = height;
    return m;
}

TEST(CameraMatrices, BeforeTheFirstReshapeOnlyTheIdentityProjectionIsLoaded) {
    ensureContext();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Start from a projection that is not the identity, or the check below would pass even if
    // nothing were loaded.
    glScalef(3, 3, 3);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    CameraApplication app;
    app.placeCamera();
    const Matrices m = currentMatrices(1, 1);
    // Elements 0, 5, 10 and 15 are the diagonal.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.projection[i], (i % 5 == 0) ? 1 : 0) << i;
    EXPECT_EQ(m.modelView[12], 1) << "the view matrix is left alone";
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW) << "drawing after the placement goes to the model-view matrix";
}

// Every pixel's rayToPixel point lies on the line of sight of that pixel in the GL view.
TEST(CameraMatrices, RayToPixelPointsProjectBackOntoTheirPixels) {
    ensureContext();
    // 90 and 270 look straight along the up axis, as the tilt keys reach in whole steps.
    struct Angles {
        float azimuth, elevation;
    };
    const Angles angles[] = {{0, 20}, {130, 20}, {0, 90}, {180, 90}, {130, 270}};
    for (int orthographic : {0, 1}) {
        for (const auto [azimuth, elevation] : angles) {
            SCOPED_TRACE("orthographic " + std::to_string(orthographic) + " azimuth " +
                         std::to_string(azimuth) + " elevation " + std::to_string(elevation));
            // A new application for each case keeps settings from leaking into the next.
            CameraApplication app;
            app.camera().setElevation(elevation);
            app.camera().setScreenSize(640, 480);
            app.camera().setOrthographic(orthographic);
            app.camera().setAzimuth(azimuth);
            app.camera().setViewDistance(12);
            app.camera().setCameraTarget(btVector3(2, 3, -1));
            app.placeCamera();
            const Matrices m = currentMatrices(640, 480);
            const int pixels[][2] = {{320, 240}, {0, 0}, {639, 479}, {100, 400}, {600, 20}};
            for (const auto& pixel : pixels) {
                const btVector3 point = app.camera().rayToPixel(pixel[0], pixel[1]);
                GLdouble x, y, z;
                // Asserted because x, y and z have no value to compare when the projection fails.
                ASSERT_EQ(gluProject(point.x(), point.y(), point.z(), m.modelView, m.projection,
                                     m.viewport, &x, &y, &z),
                          GL_TRUE);
                EXPECT_NEAR(x, pixel[0], 0.01) << "pixel " << pixel[0] << "," << pixel[1];
                // GL counts window rows from the bottom and pixels from the top: pixel row 400
                // must project to y = 80.
                EXPECT_NEAR(480 - y, pixel[1], 0.01) << "pixel " << pixel[0] << "," << pixel[1];
            }
        }
    }
}

TEST(CameraMatrices, AZeroHeightWindowKeepsTheMatricesFinite) {
    ensureContext();
    CameraApplication app;
    // Width over height has no finite value here, so a plain division would spread infinities or
    // NaNs into the matrices.
    app.camera().setScreenSize(640, 0);
    for (int orthographic : {0, 1}) {
        app.camera().setOrthographic(orthographic);
        app.placeCamera();
        const Matrices m = currentMatrices(640, 1);
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(std::isfinite(m.projection[i])) << "orthographic " << orthographic;
            EXPECT_TRUE(std::isfinite(m.modelView[i])) << "orthographic " << orthographic;
        }
    }
}

}  // namespace
