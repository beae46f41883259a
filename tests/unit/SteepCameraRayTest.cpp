// Pixel rays of a camera that looks straight down or straight up its up axis. The tilt keys step
// the elevation by 5 degrees, so 14 steps from the start reach exactly 90; with the target away
// from the origin the view direction then rounds to exactly the up axis.

#include <gtest/gtest.h>

#include <cmath>

#include "app/CameraMath.h"

namespace {

bool isFinite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

TEST(SteepCameraRay, StraightAlongTheUpAxisStaysFiniteAndSpreadsOverTheWindow) {
    const btVector3 up(0, 1, 0);
    struct Case {
        const char* what;
        OrbitView view;
    };
    auto viewAt = [](float elevation, const btVector3& target) {
        OrbitView view;
        view.azimuth = 180;
        view.elevation = elevation;
        view.distance = 10;
        view.target = target;
        return view;
    };
    const Case cases[] = {
        {"tilted up to 90 over a far target", viewAt(90, btVector3(3.7f, 5, 100))},
        {"tilted to 270 under a far target", viewAt(270, btVector3(-20, 4, 42))},
        {"tilted up to 90 over the origin", viewAt(90, btVector3(0, 0, 0))},
    };
    for (const Case& c : cases) {
        const btVector3 eye = orbitEye(c.view);
        const btVector3 direction = (c.view.target - eye).normalized();
        const btVector3 centre = perspectiveRayToPixel(eye, c.view.target, up, 640, 480, 320, 240);
        ASSERT_TRUE(isFinite(centre)) << c.what;
        EXPECT_LT((centre - (eye + direction * 10000)).length(), 1.0f) << c.what;

        // The window's corners lie on four different rays around the centre one.
        const btVector3 corners[] = {
            perspectiveRayToPixel(eye, c.view.target, up, 640, 480, 0, 0),
            perspectiveRayToPixel(eye, c.view.target, up, 640, 480, 639, 0),
            perspectiveRayToPixel(eye, c.view.target, up, 640, 480, 0, 479),
            perspectiveRayToPixel(eye, c.view.target, up, 640, 480, 639, 479),
        };
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(isFinite(corners[i])) << c.what << ", corner " << i;
            EXPECT_GT((corners[i] - centre).length(), 5000.f) << c.what << ", corner " << i;
            for (int j = 0; j < i; ++j)
                EXPECT_GT((corners[i] - corners[j]).length(), 5000.f)
                    << c.what << ", corners " << j << " and " << i;
        }
    }
}

}  // namespace
