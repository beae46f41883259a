// The orbit camera's placement, pixel rays, key steps and mouse drags.

#include "app/OrbitCamera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "app/CameraMath.h"
#include "app/InputCodes.h"

namespace {

using input::buttonBit;

constexpr double kAngleStep = 5;        // degrees per camera step
constexpr float kDistanceFloor = 0.1f;  // the zoom key and the zoom drag stop here
constexpr double kOrbitPerPixel = 0.2;  // degrees of a left drag per pixel
constexpr double kZoomPerPixel = 0.02;  // distance of a right drag per pixel

// One camera step in degrees, wrapped back into [0, 360) on the side it stepped toward.
float steppedAngle(float angle, double step) {
    double value = double(angle) + step;
    if (step < 0 && value < 0)
        value += 360;
    else if (step > 0 && value >= 360)
        value -= 360;
    return float(value);
}

}  // namespace

void OrbitCamera::place() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();

    OrbitView view;
    view.azimuth = azimuth;
    view.elevation = elevation;
    view.distance = viewDistance;
    view.target = cameraTarget;
    view.up = cameraUp;
    view.forwardAxis = forwardAxis;
    cameraPosition = orbitEye(view);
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

btVector3 OrbitCamera::rayToPixel(int x, int y) const {
    if (orthographic) {
        return orthographicRayToPixel(cameraTarget, viewDistance, screenWidth, screenHeight, x, y);
    }
    return perspectiveRayToPixel(cameraPosition, cameraTarget, cameraUp, screenWidth, screenHeight,
                                 x, y);
}

void OrbitCamera::turnLeft() {
    azimuth = steppedAngle(azimuth, -kAngleStep);
}

void OrbitCamera::turnRight() {
    azimuth = steppedAngle(azimuth, kAngleStep);
}

void OrbitCamera::tiltUp() {
    elevation = steppedAngle(elevation, kAngleStep);
}

void OrbitCamera::tiltDown() {
    elevation = steppedAngle(elevation, -kAngleStep);
}

void OrbitCamera::zoomIn() {
    viewDistance = float(double(viewDistance) - double(zoomStep));
}

void OrbitCamera::zoomOut() {
    viewDistance = float(double(viewDistance) + double(zoomStep));
}

void OrbitCamera::raiseDistanceToFloor() {
    if (viewDistance < kDistanceFloor)
        viewDistance = kDistanceFloor;
}

void OrbitCamera::toggleOrthographic() {
    orthographic = !orthographic;
}

void OrbitCamera::setScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

void OrbitCamera::recordButton(int button, bool pressed, int x, int y) {
    if (pressed) {
        // X numbers buttons up to 255; only those that fit the bit set are recorded.
        if (button >= 0 && button < 31)
            mouseButtons |= buttonBit(button);
    } else {
        mouseButtons = 0;
    }
    mouseX = x;
    mouseY = y;
}

bool OrbitCamera::followsMouse() const {
    return (modifierKeys & input::kMouseAltOrCtrl) != 0;
}

void OrbitCamera::dragTo(int x, int y) {
    if (followsMouse()) {
        const float dx = float(x - mouseX);
        const float dy = float(y - mouseY);
        if (mouseButtons & buttonBit(input::kMiddleButton)) {
            const btVector3 origin = rayToPixel(0, 0);
            const btVector3 horizontal = origin - rayToPixel(1, 0);
            const btVector3 vertical = origin - rayToPixel(0, 1);
            const float scale = orthographic ? 1.f : 0.001f;
            cameraTarget += horizontal * dx * scale;
            cameraTarget += vertical * dy * scale;
        }
        const bool leftHeld = mouseButtons & buttonBit(input::kLeftButton);
        const bool rightHeld = mouseButtons & buttonBit(input::kRightButton);
        const bool wheelUpHeld = mouseButtons & buttonBit(input::kWheelUpButton);
        if (!(wheelUpHeld && leftHeld)) {
            if (leftHeld) {
                azimuth = float(std::fmod(double(azimuth) + double(dx) * kOrbitPerPixel, 360.0));
                elevation =
                    float(std::fmod(double(elevation) + double(dy) * kOrbitPerPixel, 180.0));
            } else if (rightHeld) {
                viewDistance = float(double(viewDistance) - double(dy) * kZoomPerPixel);
                raiseDistanceToFloor();
            }
        }
    }
    mouseX = x;
    mouseY = y;
}
