/*
 * Draws Bullet collision shapes and shadow volumes through the shape drawer and checks the
 * primitives that come back through OpenGL's feedback instead of pixels. A test builds a shape,
 * passes it to the fixture's draw or shadow helper, and turns the returned window vertices back
 * into world coordinates to compare them with the shape's size and place. Other checks read GL
 * state after the draw: enables, texture, current normal and matrix stack depth. That state
 * belongs to the GL context and can outlive a test, so the fixture's set-up clears it first, while
 * the drawer with its hull caches is new each time.
 */
#include <BulletCollision/CollisionShapes/btMultiSphereShape.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "render/GLDebugDrawer.h"
#include "render/GL_ShapeDrawer.h"
#include "tests/window/GlWindow.h"

namespace {

using gl_window::Primitive;

const btVector3 kNoMin(-1e30f, -1e30f, -1e30f);
const btVector3 kNoMax(1e30f, 1e30f, 1e30f);
const btVector3 kColour(1, 0.5f, 0.25f);

// Each test draws with a fresh drawer under the feedback matrices, culling off.
class ShapeDrawer : public ::testing::Test {
protected:
    void SetUp() override {
        gl_window::open();
        gl_window::useWorldWindow();
        // Culling happens before feedback, so with it on a closed shape would lose the faces
        // turned away and a box would no longer give its twelve triangles.
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        // The identity goes to the texture matrix, so a scale left there by an earlier test cannot
        // pass for the one under test. The mode must then return to modelview, because matrix
        // calls act on whichever stack is current.
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_COLOR_MATERIAL);
        drawer.setTextureEnabled(true);
    }
    std::vector<Primitive> draw(const btCollisionShape& shape, const btTransform& placed,
                                int debugMode = 0) {
        float m[16];
        placed.getOpenGLMatrix(m);
        return gl_window::feedback(
            [&] { drawer.drawShape(m, &shape, kColour, debugMode, kNoMin, kNoMax); });
    }
    // The identity placement makes the shape's frame the world's. The extrusion is the whole
    // offset from a corner to its shadowed copy and not just a direction, so its length matters to
    // the tests that subtract it again.
    std::vector<Primitive> shadow(const btCollisionShape& shape, const btVector3& extrusion) {
        float m[16];
        btTransform::getIdentity().getOpenGLMatrix(m);
        return gl_window::feedback(
            [&] { drawer.drawShadowVolume(m, extrusion, &shape, kNoMin, kNoMax); });
    }
    static GLint modelviewDepth() {
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        return depth;
    }
    // Averages the vertices of the primitives in the range, whose end is not included. The range
    // must hold at least one vertex, since the sum is divided by their number. For a rectangle
    // split in two the diagonal's ends count twice, but they lie opposite each other, so the mean
    // stays at the middle.
    static btVector3 centre(const std::vector<Primitive>& primitives, size_t from, size_t to) {
        btVector3 sum(0, 0, 0);
        int n = 0;
        for (size_t i = from; i < to; ++i) {
            for (const btVector3& v : primitives[i].vertices) {
                sum += gl_window::toWorld(v);
                ++n;
            }
        }
        return sum / btScalar(n);
    }
    // Feedback may split a polygon into triangles; count what was drawn in triangles.
    static int triangles(const std::vector<Primitive>& primitives) {
        // A polygon of n corners is worth n - 2 triangles: a whole quad adds 2, and its two halves
        // add 1 each, so both ways of delivery count the same. Lines add nothing.
        int count = 0;
        for (const Primitive& p : primitives) {
            if (p.kind == Primitive::Polygon)
                count += int(p.vertices.size()) - 2;
        }
        return count;
    }

    GL_ShapeDrawer drawer;
};

btTransform at(const btVector3& origin) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(origin);
    return t;
}

TEST_F(ShapeDrawer, ACompoundDrawsItsChildrenLastFirstUnderParentTimesChild) {
    btBoxShape big(btVector3(0.5f, 0.5f, 0.5f));
    btBoxShape small(btVector3(0.25f, 0.25f, 0.25f));
    btCompoundShape compound;
    compound.addChildShape(at(btVector3(2, 0, 0)), &big);
    compound.addChildShape(at(btVector3(-2, 0, 0)), &small);
    btTransform parent = at(btVector3(1, 1, 0));
    // The turn makes the order of the matrices visible. Parent times child sends (2, 0, 0) to (0,
    // 2, 0) and then to (1, 3, 0); child times parent would leave that child at (3, 1, 0).
    parent.setRotation(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI));

    const GLint depth = modelviewDepth();
    const auto primitives = draw(compound, parent);
    EXPECT_EQ(modelviewDepth(), depth);
    ASSERT_EQ(triangles(primitives), 24);
    // Half the primitives for each child; the last child (the small one) comes first. The
    // parent turns +x into +y, so the children sit at (1, 1 -+ 2, 0).
    const size_t half = primitives.size() / 2;
    const btVector3 first = centre(primitives, 0, half);
    const btVector3 second = centre(primitives, half, primitives.size());
    EXPECT_NEAR(first.distance(btVector3(1, -1, 0)), 0, 1e-3);
    EXPECT_NEAR(second.distance(btVector3(1, 3, 0)), 0, 1e-3);
}

TEST_F(ShapeDrawer, AnEmptyCompoundDrawsNothingAndKeepsTheStackBalanced) {
    btCompoundShape compound;
    const GLint depth = modelviewDepth();
    EXPECT_TRUE(draw(compound, at(btVector3(1, 2, 3))).empty());
    EXPECT_EQ(modelviewDepth(), depth);
}

TEST_F(ShapeDrawer, ABoxInFastWireframeIsTwelveLinesWithoutTextureSetUp) {
    btBoxShape box(btVector3(1, 2, 3));
    const btTransform placed = at(btVector3(1, 1, 1));
    const GLint depth = modelviewDepth();
    const auto primitives = draw(box, placed, btIDebugDraw::DBG_FastWireframe);
    EXPECT_EQ(modelviewDepth(), depth);
    ASSERT_EQ(primitives.size(), 12u);
    std::set<std::pair<int, int>> edges;
    const btVector3 half = box.getHalfExtentsWithMargin();
    for (const Primitive& line : primitives) {
        ASSERT_EQ(line.kind, Primitive::Line);
        int corner[2];
        for (int k = 0; k < 2; ++k) {
            const btVector3 local = gl_window::toWorld(line.vertices[k]) - placed.getOrigin();
            EXPECT_NEAR(std::abs(local.x()), half.x(), 1e-2);
            EXPECT_NEAR(std::abs(local.y()), half.y(), 1e-2);
            EXPECT_NEAR(std::abs(local.z()), half.z(), 1e-2);
            // Packs the signs of the three coordinates into a number from 0 to 7: x counts 1, y 2
            // and z 4, so the corner (1, -2, 3) becomes 5.
            corner[k] = (local.x() > 0) + 2 * (local.y() > 0) + 4 * (local.z() > 0);
        }
        // Each line is one of the box's edges: its ends differ in one coordinate.
        const int differ = corner[0] ^ corner[1];
        // Corners 5 and 7 give 2, an edge along y; corners 0 and 3 give 3, a diagonal across a
        // face, which fails.
        EXPECT_TRUE(differ == 1 || differ == 2 || differ == 4);
        edges.insert(std::minmax(corner[0], corner[1]));
    }
    EXPECT_EQ(edges.size(), 12u) << "every edge once";
    EXPECT_FALSE(drawer.textureInitialised);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
}

TEST_F(ShapeDrawer, TheFirstTexturedDrawMakesTheCheckerAndSetsTheTextureState) {
    btBoxShape box(btVector3(1, 1, 1));
    draw(box, at(btVector3(0, 0, 0)));
    ASSERT_TRUE(drawer.textureInitialised);
    ASSERT_NE(drawer.textureHandle, 0u);
    EXPECT_TRUE(glIsTexture(drawer.textureHandle));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), drawer.textureHandle);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_R));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    GLfloat textureMatrix[16];
    glGetFloatv(GL_TEXTURE_MATRIX, textureMatrix);
    // Elements 0 and 10 are the x and z scales on the diagonal. With 0.025 a generated coordinate
    // of 40 becomes 1, the full width of the texture.
    EXPECT_FLOAT_EQ(textureMatrix[0], 0.025f);
    EXPECT_FLOAT_EQ(textureMatrix[10], 0.025f);
    GLfloat normal[4];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_FLOAT_EQ(normal[1], 1.f);

    // The checker: 16-texel squares of 255 and 180 grey, a mipmapped texture.
    std::vector<unsigned char> texels(256 * 256 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    // Texel (0, 0) is grey, one square along the row is white, and one square along and one row of
    // squares further is grey again, which tells a checker from stripes.
    EXPECT_EQ(texels[0], 180);
    EXPECT_EQ(texels[16 * 3], 255);
    EXPECT_EQ(texels[(16 * 256 + 16) * 3], 180);
    // A 256-texel texture halves eight times to reach one texel, so level 8 is the last mipmap. A
    // missing level would report width 0.
    GLint level8 = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 8, GL_TEXTURE_WIDTH, &level8);
    EXPECT_EQ(level8, 1);
}

TEST_F(ShapeDrawer, AShapeFirstDrawnUntexturedNeverGetsTheTexture) {
    btBoxShape box(btVector3(1, 1, 1));
    drawer.setTextureEnabled(false);
    draw(box, at(btVector3(0, 0, 0)));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // Switching texturing on after an untextured draw is expected to come too late: the handle
    // stays 0 and nothing gets bound.
    drawer.setTextureEnabled(true);
    draw(box, at(btVector3(0, 0, 0)));
    EXPECT_EQ(drawer.textureHandle, 0u);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(ShapeDrawer, ABoxIsTwelveTrianglesAndLeavesTheNormalUp) {
    btBoxShape box(btVector3(1, 1, 1));
    const auto primitives = draw(box, at(btVector3(0, 0, 0)));
    EXPECT_EQ(triangles(primitives), 12);
    // Every corner lies on the box's faces: its half extents, the collision margin included.
    const btVector3 half = box.getHalfExtentsWithMargin();
    std::set<int> corners;
    for (const Primitive& p : primitives) {
        for (const btVector3& v : p.vertices) {
            const btVector3 w = gl_window::toWorld(v);
            EXPECT_NEAR(std::abs(w.x()), half.x(), 1e-3);
            EXPECT_NEAR(std::abs(w.y()), half.y(), 1e-3);
            EXPECT_NEAR(std::abs(w.z()), half.z(), 1e-3);
            corners.insert((w.x() > 0) + 2 * (w.y() > 0) + 4 * (w.z() > 0));
        }
    }
    EXPECT_EQ(corners.size(), 8u);
    GLfloat normal[4];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_FLOAT_EQ(normal[1], 1.f) << "the normal is left at (0, 1, 0)";
}

TEST_F(ShapeDrawer, CapsulesAndHullsAreDrawnFromTheHullCache) {
    btCapsuleShape capsule(0.5f, 2.f);
    const auto primitives = draw(capsule, at(btVector3(0, 0, 0)));
    ASSERT_EQ(drawer.hullCaches.size(), 1);
    // The shape carries its cache in its user pointer, so nothing else may be stored there for a
    // shape that is drawn from a cached hull.
    EXPECT_EQ(capsule.getUserPointer(), drawer.hullCaches[0]);
    EXPECT_EQ(triangles(primitives), drawer.hullCaches[0]->hull.numTriangles());
    // Its shadow is extruded from the same hull's edges.
    const auto walls = shadow(capsule, btVector3(0.3f, -2, 0.1f));
    EXPECT_FALSE(walls.empty());
    EXPECT_EQ(drawer.hullCaches.size(), 1);

    // A hull without a polyhedron uses the cache too; with one, it draws the polyhedron's faces.
    const btVector3 corners[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                  {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    btConvexHullShape hull(&corners[0].x(), 8, sizeof(btVector3));
    draw(hull, at(btVector3(0, 0, 0)));
    EXPECT_EQ(drawer.hullCaches.size(), 2);
    btConvexHullShape faceted(&corners[0].x(), 8, sizeof(btVector3));
    // Builds the polyhedron's faces, and has to come before the draw, because a hull drawn without
    // them gets a cache, as the one above did.
    faceted.initializePolyhedralFeatures();
    const auto faces = draw(faceted, at(btVector3(0, 0, 0)));
    EXPECT_EQ(drawer.hullCaches.size(), 2) << "no cache for a shape with a polyhedron";
    EXPECT_EQ(triangles(faces), 12);
}

TEST_F(ShapeDrawer, MultiSpheresAreDrawnLastSphereFirst) {
    const btVector3 positions[2] = {{-3, 0, 0}, {3, 0, 0}};
    const btScalar radii[2] = {1, 0.5f};
    btMultiSphereShape spheres(positions, radii, 2);
    const auto primitives = draw(spheres, at(btVector3(0, 0, 0)));
    ASSERT_FALSE(primitives.empty());
    // The centres are 6 apart and the radii 1 and 0.5, so a vertex within one sphere's radius
    // cannot belong to the other. The first primitive must lie on the sphere at x = 3, the last on
    // the one at x = -3.
    const btVector3 firstVertex = gl_window::toWorld(primitives.front().vertices[0]);
    const btVector3 lastVertex = gl_window::toWorld(primitives.back().vertices[0]);
    EXPECT_LT(firstVertex.distance(positions[1]), radii[1] + 1e-3f);
    EXPECT_LT(lastVertex.distance(positions[0]), radii[0] + 1e-3f);
}

// One sphere mesh serves the sphere shapes (10 latitudes, 10 longitudes) and the debug drawer's
// spheres (5 and 5): each closes over both poles and goes all the way round, every vertex at the
// radius from the centre.
TEST_F(ShapeDrawer, SpheresOfShapesAndOfTheDebugDrawingAreWholeSpheresOfTheirRadius) {
    const btVector3 centre(1, 2, -3);
    const float radius = 2.5f;
    btSphereShape sphere(radius);
    GLDebugDrawer debugDrawer;
    struct Case {
        const char* what;
        std::function<std::vector<Primitive>()> draw;
    };
    const Case cases[] = {
        {"sphere shape", [&] { return draw(sphere, at(centre)); }},
        {"debug drawer",
         [&] {
             return gl_window::feedback(
                 [&] { debugDrawer.drawSphere(centre, radius, btVector3(1, 0, 0)); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto primitives = c.draw();
        ASSERT_FALSE(primitives.empty());
        btVector3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
        for (const Primitive& p : primitives) {
            for (const btVector3& v : p.vertices) {
                const btVector3 offset = gl_window::toWorld(v) - centre;
                EXPECT_NEAR(offset.length(), radius, 1e-3f);
                low.setMin(offset);
                high.setMax(offset);
            }
        }
        EXPECT_NEAR(low.z(), -radius, 1e-3f) << "the south pole";
        EXPECT_NEAR(high.z(), radius, 1e-3f) << "the north pole";
        // Five longitudes reach at least 0.75 of the radius on either side of both axes.
        for (int axis = 0; axis < 2; ++axis) {
            // The bound is tight for the coarse sphere. Five longitudes are 72 degrees apart, so
            // an axis direction is at most 36 degrees from one, and cos 36 is 0.81. With five even
            // latitude bands the widest ring lies at 18 degrees, cos 18 is 0.95, and 0.95 * 0.81
            // is 0.77.
            EXPECT_LT(low[axis], -0.75f * radius) << "axis " << axis;
            EXPECT_GT(high[axis], 0.75f * radius) << "axis " << axis;
        }
    }
}

TEST_F(ShapeDrawer, ConcaveMeshesAreTwoSidedTrianglesOrColouredLines) {
    btTriangleMesh mesh;
    mesh.addTriangle(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 1, 0));
    mesh.addTriangle(btVector3(1, 0, 0), btVector3(1, 1, 0), btVector3(0, 1, 0));
    // The shape refers to the mesh without copying it, so the mesh must outlive it; declared
    // first, it is destroyed last.
    btBvhTriangleMeshShape shape(&mesh, true);

    const auto solid = draw(shape, at(btVector3(0, 0, 0)));
    EXPECT_EQ(triangles(solid), 4) << "each triangle in both windings";

    const auto wire = draw(shape, at(btVector3(0, 0, 0)), btIDebugDraw::DBG_DrawWireframe);
    ASSERT_EQ(wire.size(), 6u);
    const btVector3 colours[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (size_t i = 0; i < wire.size(); ++i) {
        EXPECT_EQ(wire[i].kind, Primitive::Line);
        EXPECT_NEAR(wire[i].colours[0].distance(colours[i % 3]), 0, 1e-3) << "line " << i;
    }
}

TEST_F(ShapeDrawer, WireframeModeDrawsNoConvexShape) {
    btBoxShape box(btVector3(1, 1, 1));
    btSphereShape sphere(1);
    EXPECT_TRUE(draw(box, at(btVector3(0, 0, 0)), btIDebugDraw::DBG_DrawWireframe).empty());
    EXPECT_TRUE(draw(sphere, at(btVector3(0, 0, 0)), btIDebugDraw::DBG_DrawWireframe).empty());
}

TEST_F(ShapeDrawer, APlaneIsTwoLinesThroughItsPointNearestTheOrigin) {
    btStaticPlaneShape plane(btVector3(0, 1, 0), 2);
    const auto lines = draw(plane, at(btVector3(0, 0, 0)));
    ASSERT_EQ(lines.size(), 2u);
    for (const Primitive& line : lines) {
        ASSERT_EQ(line.kind, Primitive::Line);
        const btVector3 a = gl_window::toWorld(line.vertices[0]);
        const btVector3 b = gl_window::toWorld(line.vertices[1]);
        EXPECT_NEAR(a.y(), 2, 1e-2);
        EXPECT_NEAR(b.y(), 2, 1e-2);
        // 200 units long, cut by the feedback box of +-10; through (0, 2, 0).
        EXPECT_NEAR((a + b).length(), 4, 0.05);
        EXPECT_GT(a.distance(b), 19.9f);
    }
}

// The side walls of the shadow run along the edges between faces that face the light and faces
// that do not: seen from the light, the box's outline.
TEST_F(ShapeDrawer, TheShadowOfABoxIsExtrudedFromItsOutline) {
    btBoxShape box(btVector3(1, 1, 1));
    // The light has a part along every axis, so no face is grazed. A face is lit when its normal
    // opposes the light: +y gives -3, -x gives -0.3 and -z gives -0.6, while the opposite three
    // are positive.
    const btVector3 extrusion = btVector3(0.1f, -1, 0.2f) * 3;
    const auto quads = shadow(box, extrusion);
    // The lit faces are +y, -x and -z; the outline is the six edges between them and the rest.
    // Corners are numbered x + 2y + 4z by their sign bits: +y|+x is (3, 7), +y|+z (6, 7),
    // -x|-y (0, 4), -x|+z (4, 6), -z|-y (0, 1), -z|+x (1, 3).
    const std::set<std::pair<int, int>> outline = {{3, 7}, {6, 7}, {0, 4}, {4, 6}, {0, 1}, {1, 3}};
    std::set<std::pair<int, int>> walls;
    for (const Primitive& quad : quads) {
        ASSERT_EQ(quad.kind, Primitive::Polygon);
        // Quads may arrive split into triangles; collect the distinct corners.
        for (const btVector3& v : quad.vertices) {
            const btVector3 p = gl_window::toWorld(v);
            const bool onBox = std::abs(std::abs(p.x()) - 1) < 0.05f &&
                               std::abs(std::abs(p.y()) - 1) < 0.05f &&
                               std::abs(std::abs(p.z()) - 1) < 0.05f;
            // Takes the extrusion off again, so a far corner of a wall lands on the box. The two
            // cases cannot be confused: y moves down by 3, from 1 to -2 or from -1 to -4.
            const btVector3 back = p - extrusion;
            const bool extruded = std::abs(std::abs(back.x()) - 1) < 0.05f &&
                                  std::abs(std::abs(back.y()) - 1) < 0.05f &&
                                  std::abs(std::abs(back.z()) - 1) < 0.05f;
            EXPECT_TRUE(onBox || extruded);
        }
    }
    // Recover the edges from the drawn quads, two corners on the box per quad.
    for (size_t q = 0; q < quads.size(); ++q) {
        std::set<int> corners;
        for (const btVector3& v : quads[q].vertices) {
            const btVector3 p = gl_window::toWorld(v);
            if (std::abs(std::abs(p.y()) - 1) < 0.05f && std::abs(std::abs(p.x()) - 1) < 0.05f &&
                std::abs(std::abs(p.z()) - 1) < 0.05f) {
                corners.insert((p.x() > 0) + 2 * (p.y() > 0) + 4 * (p.z() > 0));
            }
        }
        // A whole wall has two corners on the box. If it arrives as two triangles, one holds both
        // and the other only one, so the second is passed over without losing the edge. The set is
        // sorted, which puts the smaller corner first as in the outline.
        if (corners.size() == 2)
            walls.insert({*corners.begin(), *corners.rbegin()});
    }
    EXPECT_EQ(walls, outline);
    EXPECT_GE(quads.size(), 6u);
    EXPECT_LE(quads.size(), 12u);
}

// A compound's child is extruded along the light as seen in the child's own frame: turned with
// the child, every wall still runs from the child's outline along the light of the world.
TEST_F(ShapeDrawer, TheShadowOfARotatedCompoundChildRunsAlongTheWorldsLight) {
    btBoxShape box(btVector3(1, 2, 0.5f));
    btCompoundShape compound;
    btTransform child = at(btVector3(1, 0, 0));
    child.setRotation(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI));
    compound.addChildShape(child, &box);
    // In the child's frame this light, (0.9, -3, 1.8), reads (-3, -0.9, 1.8). Handing it to the
    // child unturned would move its shadow by (3, 0.9, 1.8) in the world, and the corner checks
    // below would fail.
    const btVector3 extrusion = btVector3(0.3f, -1, 0.6f) * 3;
    const auto quads = shadow(compound, extrusion);
    ASSERT_FALSE(quads.empty());
    // Corners of the turned child in the world: half extents (2, 1, 0.5) around (1, 0, 0).
    auto onChild = [](const btVector3& p) {
        return std::abs(std::abs(p.x() - 1) - 2) < 0.05f && std::abs(std::abs(p.y()) - 1) < 0.05f &&
               std::abs(std::abs(p.z()) - 0.5f) < 0.05f;
    };
    int extruded = 0;
    for (const Primitive& quad : quads) {
        for (const btVector3& v : quad.vertices) {
            const btVector3 p = gl_window::toWorld(v);
            const bool far = onChild(p - extrusion);
            EXPECT_TRUE(onChild(p) || far) << p.x() << ", " << p.y() << ", " << p.z();
            extruded += far;
        }
    }
    EXPECT_GT(extruded, 0);
}

TEST_F(ShapeDrawer, ALightAlongAnAxisGrazesTheSidesAndExtrudesNothing) {
    btBoxShape box(btVector3(1, 1, 1));
    // The four sides have normals at right angles to the light, and every edge of a box borders at
    // least one side, so no edge separates a face turned to the light from one turned away.
    EXPECT_TRUE(shadow(box, btVector3(0, -3, 0)).empty());
}

// The hull cache goes with the shape (its user pointer), its lit triangles with the drawer that
// made it: another drawer still draws the whole hull.
TEST_F(ShapeDrawer, AShapeCachedByAnotherDrawerIsDrawnTheSame) {
    btCapsuleShape capsule(0.5f, 2.f);
    btBoxShape box(btVector3(1, 1, 1));
    const btTransform placed = at(btVector3(1, 2, 0));
    const auto first = draw(capsule, placed);
    GL_ShapeDrawer other;
    other.setTextureEnabled(true);
    float m[16];
    placed.getOpenGLMatrix(m);
    gl_window::feedback([&] { other.drawShape(m, &box, kColour, 0, kNoMin, kNoMax); });
    const auto second =
        gl_window::feedback([&] { other.drawShape(m, &capsule, kColour, 0, kNoMin, kNoMax); });
    EXPECT_EQ(other.hullCaches.size(), 0) << "the shape keeps its first cache";
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(second[i].vertices, first[i].vertices) << "primitive " << i;
}

}  // namespace
