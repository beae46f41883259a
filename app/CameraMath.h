#pragma once

#include <LinearMath/btVector3.h>

// The orbit camera's geometry, free of any GL state.
struct OrbitView {
    float azimuth = 0;    // degrees, yaw about `up`
    float elevation = 0;  // degrees, pitch
    float distance = 0;
    btVector3 target{0, 0, 0};
    btVector3 up{0, 1, 0};
    int forwardAxis = 2;  // the eye starts on the negative side of this world axis
};

// The eye position of the orbit camera.
btVector3 orbitEye(const OrbitView& view);

// The unit axes across the view of an eye looking at `target`: `horizontal` to the right of the
// window, `vertical` toward its top (`up` made perpendicular to the view direction). Looking
// straight along `up` (an elevation of 90 degrees, which the tilt keys reach in whole steps)
// leaves no horizontal; a perpendicular from btPlaneSpace1 stands in. The pixel rays and the view
// matrix both take their axes from here, so that what a ray hits is what the pixel shows.
void viewAxes(const btVector3& eye, const btVector3& target, const btVector3& up,
              btVector3& horizontal, btVector3& vertical);

// A far world point along the ray through window pixel (x, y) (origin top left) of a
// width x height window, for a perspective view with a 90 degree vertical field of view.
btVector3 perspectiveRayToPixel(const btVector3& eye, const btVector3& target, const btVector3& up,
                                int width, int height, int x, int y);

// The point under window pixel (x, y) in the target's z plane of an orthographic view that spans
// 2 * distance vertically around the target.
btVector3 orthographicRayToPixel(const btVector3& target, float distance, int width, int height,
                                 int x, int y);

// Aspect ratio of a window; a zero height counts as one pixel so that the ratio stays finite.
float aspectRatio(int width, int height);
