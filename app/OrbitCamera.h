// OrbitCamera: the framework's camera, its matrices, its pixel rays, its steps and its mouse drags.
#pragma once

#include <LinearMath/btVector3.h>

// The orbit camera: the eye sits at viewDistance from cameraTarget, turned by azimuth (yaw about
// cameraUp) and elevation (pitch), in a window of screenWidth x screenHeight pixels. It loads the
// projection and view matrices, turns window pixels into world rays, takes the steps of the camera
// keys and follows the mouse while ALT or CTRL is held. Its owner places it again after a step
// or a drag (so that an application's own placement runs too). Angles are in degrees.
class OrbitCamera {
public:
    // Computes cameraPosition and loads the projection and view matrices; leaves GL_MODELVIEW as
    // the current matrix mode. Before the window has a size only the identity projection is
    // loaded.
    void place();

    // A far world point along the ray through window pixel (x, y) (origin top left), or, in the
    // orthographic projection, the point under the pixel in the target's z plane.
    btVector3 rayToPixel(int x, int y) const;

    // The key steps: 5 degrees of yaw or pitch, wrapped into [0, 360), or zoomStep of distance.
    void turnLeft();
    void turnRight();
    void tiltUp();
    void tiltDown();
    void zoomIn();
    void zoomOut();
    // Raises viewDistance to its floor of 0.1 if it is below. The zoom key lets one placement see
    // the distance below the floor before it is raised.
    void raiseDistanceToFloor();
    void toggleOrthographic();

    // A mouse button went down or up at (x, y): a press adds its bit to mouseButtons, any release
    // clears them all.
    void recordButton(int button, bool pressed, int x, int y);
    // Whether the mouse moves the camera (ALT or CTRL held at the last button event) instead of
    // grabbing and shooting.
    bool followsMouse() const;
    // The mouse moved to (x, y): while the camera follows the mouse, a middle drag pans, a left
    // drag orbits and a right drag zooms, by the motion since the last mouse event.
    void dragTo(int x, int y);

    float getViewDistance() const { return viewDistance; }
    void setViewDistance(float distance) { viewDistance = distance; }
    float getElevation() const { return elevation; }
    void setElevation(float degrees) { elevation = degrees; }
    float getAzimuth() const { return azimuth; }
    void setAzimuth(float degrees) { azimuth = degrees; }
    // The eye, as the last placement computed it.
    const btVector3& getCameraPosition() const { return cameraPosition; }
    const btVector3& getCameraTarget() const { return cameraTarget; }
    void setCameraTarget(const btVector3& target) { cameraTarget = target; }
    int getScreenWidth() const { return screenWidth; }
    int getScreenHeight() const { return screenHeight; }
    void setScreenSize(int width, int height);
    int getOrthographic() const { return orthographic; }
    void setOrthographic(int on) { orthographic = on; }
    int getMouseX() const { return mouseX; }
    int getMouseY() const { return mouseY; }
    int getMouseButtons() const { return mouseButtons; }
    int getModifierKeys() const { return modifierKeys; }
    void setModifierKeys(int keys) { modifierKeys = keys; }

private:
    float viewDistance = 15.0f;
    float elevation = 20.0f;
    float azimuth = 0.0f;
    btVector3 cameraPosition{0, 0, 0};
    btVector3 cameraTarget{0, 0, 0};
    int mouseX = 0;
    int mouseY = 0;
    int mouseButtons = 0;  // input::buttonBit of each button held
    int modifierKeys = 0;  // input::kMouseAltOrCtrl and kMouseShift, as readModifiers found them
    btVector3 cameraUp{0, 1, 0};
    int forwardAxis = 2;
    float zoomStep = 0.4f;
    int screenWidth = 0;
    int screenHeight = 0;
    float nearPlane = 1.0f;
    float farPlane = 10000.0f;
    int orthographic = 0;
};
