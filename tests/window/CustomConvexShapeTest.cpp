// Deriving from the library's box below emits its inline btBoxShape::getPlane in this file, which
// GCC cannot prove initialises its result (clang has no such warning).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "render/GL_ShapeDrawer.h"
#include "tests/window/GlWindow.h"

namespace {

using gl_window::Primitive;

// A shape of the custom convex type, box-sized: drawn as its outline in the local x-y plane.
struct CustomConvexBox : btBoxShape {
    explicit CustomConvexBox(const btVector3& half) : btBoxShape(half) {
        m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE;
    }
};

TEST(CustomConvexShape, ACustomConvexShapeIsAWhiteOutlineWithLightingOff) {
    CustomConvexBox shape(btVector3(1, 2, 3));
    gl_window::open();
    gl_window::useWorldWindow();
    glEnable(GL_LIGHTING);
    GLint depth = 0, after = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    float m[16];
    btTransform placed;
    placed.setIdentity();
    placed.setOrigin(btVector3(1, 1, 0));
    placed.getOpenGLMatrix(m);
    GL_ShapeDrawer drawer;
    const btVector3 any(1e30f, 1e30f, 1e30f);
    const auto lines =
        gl_window::feedback([&] { drawer.drawShape(m, &shape, btVector3(1, 0, 0), 0, -any, any); });
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(after, depth);
    ASSERT_EQ(lines.size(), 4u);
    const btVector3 half = shape.getHalfExtentsWithMargin();
    for (const Primitive& line : lines) {
        const btVector3 p = gl_window::toWorld(line.vertices[0]) - btVector3(1, 1, 0);
        EXPECT_NEAR(std::abs(p.x()), half.x(), 1e-2);
        EXPECT_NEAR(std::abs(p.y()), half.y(), 1e-2);
        EXPECT_NEAR(p.z(), 0, 1e-2);
        EXPECT_LT(line.colours[0].distance(btVector3(1, 1, 1)), 1e-3);
    }
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 2);
    glLineWidth(1);
}

}  // namespace
