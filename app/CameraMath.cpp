/*
 * Computes where an orbiting camera stands and which world point lies under a window pixel. The
 * perspective ray takes the screen's directions from viewAxes, while the orthographic one
 * interpolates across a box around the target. No state is kept, and window sizes below 1 count as
 * 1 in the divisions.
 */
#include "app/CameraMath.h"

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btQuaternion.h>

#include <cfloat>
#include <cmath>

// Pitch is applied before yaw, because its axis is taken from the unturned view. With up (0, 1,
// 0), forward axis 2, distance 10, azimuth 0 and elevation 30, the eye lies at (0, 5, -8.66) from
// the target.
btVector3 orbitEye(const OrbitView& view) {
    const float yaw = view.azimuth * SIMD_RADS_PER_DEG;
    const float pitch = view.elevation * SIMD_RADS_PER_DEG;
    const btQuaternion yawRotation(view.up, yaw);

    btVector3 eye(0, 0, 0);
    eye[view.forwardAxis] = -view.distance;
    btVector3 forward = eye;
    // At distance 0 the offset has no direction, and the cross product would give no pitch axis.
    if (forward.length2() < FLT_EPSILON)
        forward.setValue(1, 0, 0);
    const btVector3 right = view.up.cross(forward);
    const btQuaternion pitchRotation(right, -pitch);

    eye = btMatrix3x3(yawRotation) * btMatrix3x3(pitchRotation) * eye;
    return eye + view.target;
}

float aspectRatio(int width, int height) {
    return float(width) / float(height < 1 ? 1 : height);
}

void viewAxes(const btVector3& eye, const btVector3& target, const btVector3& up,
              btVector3& horizontal, btVector3& vertical) {
    const btVector3 forward = (target - eye).normalized() * 10000.f;
    horizontal = forward.cross(up);
    // Looking along up leaves no usable cross product, so a perpendicular direction is picked
    // instead.
    if (horizontal.fuzzyZero()) {
        btVector3 across;
        btPlaneSpace1(forward, horizontal, across);
    }
    horizontal.normalize();
    vertical = horizontal.cross(forward).normalized();
}

btVector3 perspectiveRayToPixel(const btVector3& eye, const btVector3& target, const btVector3& up,
                                int width, int height, int x, int y) {
    const float farDistance = 10000.f;
    const btVector3 forward = (target - eye).normalized() * farDistance;
    btVector3 horizontal, vertical;
    viewAxes(eye, target, up, horizontal, vertical);
    // This is 90 degrees, so tanHalf is 1, matching placeCamera's frustum, whose half height
    // equals nearPlane.
    const float fov = 2.0f * std::atan(1.0f);
    const float tanHalf = std::tan(0.5f * fov);
    const float aspect = aspectRatio(width, height);
    horizontal *= 2.f * farDistance * tanHalf * aspect;
    vertical *= 2.f * farDistance * tanHalf;
    const btVector3 centre = eye + forward;
    const float w = float(width < 1 ? 1 : width);
    const float h = float(height < 1 ? 1 : height);
    // Counts from the top left corner: at 800x600, pixel (400, 300) cancels both half offsets and
    // gives the centre.
    return centre - 0.5f * horizontal + 0.5f * vertical + float(x) * (horizontal / w) -
           float(y) * (vertical / h);
}

btVector3 orthographicRayToPixel(const btVector3& target, float distance, int width, int height,
                                 int x, int y) {
    const float aspect = aspectRatio(width, height);
    const btVector3 extents(aspect * distance, distance, 0);
    const btVector3 lower = target - extents;
    const btVector3 upper = target + extents;
    const float w = float(width < 1 ? 1 : width);
    const float h = float(height < 1 ? 1 : height);
    const float u = float(x) / w;
    // Window y grows downward, so it is flipped: y 0 gives v 1, the upper edge.
    const float v = float(height - y) / h;
    return btVector3((1.f - u) * lower.x() + u * upper.x(), (1.f - v) * lower.y() + v * upper.y(),
                     target.z());
}
