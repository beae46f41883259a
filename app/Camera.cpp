// The framework's orbit camera: matrices, pixel rays and the camera steps.

#include <GL/freeglut.h>

#include "app/CameraMath.h"
#include "app/DemoApplication.h"
#include "app/GlutSession.h"
#include "app/InputCodes.h"

namespace {

constexpr double kAngleStep = 5;  // degrees per camera step

// One camera step in degrees, wrapped back into [0, 360) on the side it stepped toward.
float steppedAngle(float angle, double step) {
    double value = double(angle) + step;
    if (step < 0 && value < 0)
        value += 360;
    else if (step > 0 && value >= 360)
        value -= 360;
    return float(value);
}

OrbitView viewOf(const DemoApplication& app) {
    OrbitView view;
    view.azimuth = app.azimuth;
    view.elevation = app.elevation;
    view.distance = app.viewDistance;
    view.target = app.cameraTarget;
    view.up = app.cameraUp;
    view.forwardAxis = app.forwardAxis;
    return view;
}

}  // namespace

void DemoApplication::placeCamera() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();

    cameraPosition = orbitEye(viewOf(*this));
    if (screenWidth == 0 && screenHeight == 0) {
        // No window size yet: only the identity projection, but drawing still goes to the
        // model-view matrix as after every other placement.
        glMatrixMode(GL_MODELVIEW);
        return;
    }

    const float aspect = aspectRatio(screenWidth, screenHeight);
    if (orthographic) {
        glLoadIdentity();
        glOrtho(cameraTarget.x() - viewDistance * aspect, cameraTarget.x() + viewDistance * aspect,
                cameraTarget.y() - viewDistance, cameraTarget.y() + viewDistance, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    } else {
        glFrustum(-aspect * nearPlane, aspect * nearPlane, -nearPlane, nearPlane, nearPlane,
                  farPlane);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The up vector of the pixel rays: the same as cameraUp wherever the two differ in
        // direction, and still a valid one when the view looks straight along cameraUp.
        btVector3 horizontal, vertical;
        viewAxes(cameraPosition, cameraTarget, cameraUp, horizontal, vertical);
        gluLookAt(cameraPosition.x(), cameraPosition.y(), cameraPosition.z(), cameraTarget.x(),
                  cameraTarget.y(), cameraTarget.z(), vertical.x(), vertical.y(), vertical.z());
    }
}

btVector3 DemoApplication::rayToPixel(int x, int y) const {
    if (orthographic) {
        return orthographicRayToPixel(cameraTarget, viewDistance, screenWidth, screenHeight, x, y);
    }
    return perspectiveRayToPixel(cameraPosition, cameraTarget, cameraUp, screenWidth, screenHeight,
                                 x, y);
}

void DemoApplication::turnLeft() {
    azimuth = steppedAngle(azimuth, -kAngleStep);
    placeCamera();
}

void DemoApplication::turnRight() {
    azimuth = steppedAngle(azimuth, kAngleStep);
    placeCamera();
}

void DemoApplication::tiltUp() {
    elevation = steppedAngle(elevation, kAngleStep);
    placeCamera();
}

void DemoApplication::tiltDown() {
    elevation = steppedAngle(elevation, -kAngleStep);
    placeCamera();
}

void DemoApplication::zoomIn() {
    viewDistance = float(double(viewDistance) - double(zoomStep));
    placeCamera();
    if (viewDistance < 0.1f)
        viewDistance = 0.1f;
}

void DemoApplication::zoomOut() {
    viewDistance = float(double(viewDistance) + double(zoomStep));
    placeCamera();
}

void DemoApplication::handleSpecialKey(int key, int, int) {
    switch (key) {
        case input::kKeyUp:
            tiltUp();
            break;
        case input::kKeyDown:
            tiltDown();
            break;
        case input::kKeyPageUp:
            zoomIn();
            break;
        case input::kKeyPageDown:
            zoomOut();
            break;
        default:
            break;
    }
    glut_session::postRedisplay();
}
