/*
 * Draws collision shapes and their shadow volumes in GL immediate mode, working out triangles,
 * normals and silhouette edges again at each call. drawShape first hands some shape types to
 * GL_ShapeDrawer; for the rest it applies the matrix, sets texture and colour, and lets
 * drawGeometry choose the way to draw. Concave meshes go through a triangle callback instead.
 * Hulls come from hullsOf, which drawGeometry and drawShadowVolume share, and the checker texture
 * is made at the first textured setup and then kept.
 */
#include "tests/support/ReferenceShapeDrawer.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/CollisionShapes/btMultiSphereShape.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <btBulletCollisionCommon.h>

#include <vector>

#include "render/GlDrawcallback.h"
#include "render/GlVertex.h"
#include "render/ShapeMeshes.h"

namespace {

constexpr int kWireframe = btIDebugDraw::DBG_DrawWireframe;
constexpr int kFastWireframe = btIDebugDraw::DBG_FastWireframe;

// A vector too short to divide by gives zero, so a triangle without area gets a zero normal
// instead of infinities or NaNs.
btVector3 safeNormalised(const btVector3& v) {
    const btScalar length = v.length();
    return length > SIMD_EPSILON ? v / length : btVector3(0, 0, 0);
}

// The normal of (C - A) x (B - A), then A, B, C.
void emitTriangle(const btVector3& a, const btVector3& b, const btVector3& c) {
    // The order of the factors sets the sign: A (0,0,0), B (1,0,0), C (0,1,0) gives (0,0,-1).
    // Swapping them would turn the lighting round. Must run between glBegin(GL_TRIANGLES) and
    // glEnd.
    const btVector3 normal = safeNormalised((c - a).cross(b - a));
    glNormal3f(normal.x(), normal.y(), normal.z());
    vertex(a);
    vertex(b);
    vertex(c);
}

void drawBoxTriangles(const btBoxShape& box) {
    btVector3 corners[8];
    // kBoxTriangles holds indices into these corners, so its numbering and the order boxCorners
    // fills in must agree.
    boxCorners(box.getHalfExtentsWithMargin(), corners);
    glBegin(GL_TRIANGLES);
    for (const auto& t : kBoxTriangles)
        emitTriangle(corners[t[0]], corners[t[1]], corners[t[2]]);
    glEnd();
}

void drawPolyhedronFaces(const btConvexPolyhedron& polyhedron) {
    glBegin(GL_TRIANGLES);
    for (int f = 0; f < polyhedron.m_faces.size(); ++f) {
        const btAlignedObjectArray<int>& indices = polyhedron.m_faces[f].m_indices;
        if (indices.size() <= 2)
            continue;
        const btVector3& a = polyhedron.m_vertices[indices[0]];
        // A fan around the first vertex, which suits convex faces: five indices give the triangles
        // 0 1 2, 0 2 3 and 0 3 4.
        for (int k = 0; k + 2 < indices.size(); ++k) {
            emitTriangle(a, polyhedron.m_vertices[indices[k + 1]],
                         polyhedron.m_vertices[indices[k + 2]]);
        }
    }
    glEnd();
}

void drawHullTriangles(const btShapeHull& hull) {
    if (hull.numTriangles() <= 0)
        return;
    const btVector3* points = hull.getVertexPointer();
    const unsigned int* indices = hull.getIndexPointer();
    glBegin(GL_TRIANGLES);
    for (int t = 0; t < hull.numTriangles(); ++t) {
        emitTriangle(points[indices[3 * t]], points[indices[3 * t + 1]],
                     points[indices[3 * t + 2]]);
    }
    glEnd();
}

void drawPlaneLines(const btStaticPlaneShape& plane) {
    const btVector3& normal = plane.getPlaneNormal();
    // The plane's point nearest the local origin: normal (0,1,0) and constant 2 give (0,2,0). The
    // endless plane is shown as two crossing lines, each 200 units long.
    const btVector3 origin = normal * plane.getPlaneConstant();
    btVector3 u, v;
    btPlaneSpace1(normal, u, v);
    glBegin(GL_LINES);
    vertex(origin + u * 100);
    vertex(origin - u * 100);
    vertex(origin + v * 100);
    vertex(origin - v * 100);
    glEnd();
}

// For each silhouette edge, in the hull's edge order, the quad a, b, b + extrusion, a + extrusion.
void drawSilhouetteQuads(const HullCache& cache, const btVector3& extrusion) {
    const btVector3* points = cache.hull.getVertexPointer();
    glBegin(GL_QUADS);
    for (int i = 0; i < cache.edges.size(); ++i) {
        const HullEdge& edge = cache.edges[i];
        const btScalar d0 = edge.normals[0].dot(extrusion);
        const btScalar d1 = edge.normals[1].dot(extrusion);
        // Opposite signs mean that the hull turns here from facing along the extrusion to facing
        // against it. A product of zero, where a normal is at right angles to the extrusion, gives
        // no quad.
        if (d0 * d1 < 0) {
            // Picks the edge's direction by the side that faces the extrusion, which settles the
            // quad's winding. With d0 = -0.5 and d1 = 0.2, q is 1 and the quad starts at
            // vertices[1].
            const int q = d0 < 0 ? 1 : 0;
            const btVector3& a = points[edge.vertices[q]];
            const btVector3& b = points[edge.vertices[1 - q]];
            vertex(a);
            vertex(b);
            vertex(b + extrusion);
            vertex(a + extrusion);
        }
    }
    glEnd();
}

bool isConcave(int type) {
    // Both bounds are markers in Bullet's list of types, not shapes, hence the strict comparisons.
    return type > CONCAVE_SHAPES_START_HERE && type < CONCAVE_SHAPES_END_HERE;
}

// The shapes that GL_ShapeDrawer::drawShape draws without a matrix of their own or by their parts.
bool drawnByTheProgramsDrawer(const btCollisionShape* shape, int debugMode) {
    const int type = shape->getShapeType();
    return type == CUSTOM_CONVEX_SHAPE_TYPE ||
           (type == BOX_SHAPE_PROXYTYPE && (debugMode & kFastWireframe)) ||
           type == UNIFORM_SCALING_SHAPE_PROXYTYPE || type == COMPOUND_SHAPE_PROXYTYPE;
}

}  // namespace

void ReferenceShapeDrawer::drawShape(const float* m, const btCollisionShape* shape,
                                     const btVector3& colour, int debugMode,
                                     const btVector3& worldMin, const btVector3& worldMax) {
    // Decided before the matrix is pushed, so GL_ShapeDrawer receives m together with a modelview
    // matrix that does not contain it yet.
    if (drawnByTheProgramsDrawer(shape, debugMode)) {
        GL_ShapeDrawer::drawShape(m, shape, colour, debugMode, worldMin, worldMax);
        return;
    }
    const int type = shape->getShapeType();
    glPushMatrix();
    glMultMatrixf(m);
    setUpTextureAndMaterial(colour);
    // In wireframe mode convex shapes and planes draw nothing here; only the concave triangles
    // below are still sent.
    if (!(debugMode & kWireframe))
        drawGeometry(shape, colour, debugMode, worldMin, worldMax);
    // Replaces the normal left over from the last triangle; vertices sent without a normal of
    // their own use this one.
    glNormal3f(0, 1, 0);
    // Bullet counts the static plane among the concave types, but drawGeometry handles it as
    // lines.
    if (isConcave(type) && type != STATIC_PLANE_PROXYTYPE) {
        GlDrawcallback callback((debugMode & kWireframe) != 0);
        static_cast<const btConcaveShape*>(shape)->processAllTriangles(&callback, worldMin,
                                                                       worldMax);
    }
    glPopMatrix();
}

void ReferenceShapeDrawer::drawShadowVolume(const float* m, const btVector3& extrusion,
                                            const btCollisionShape* shape,
                                            const btVector3& worldMin, const btVector3& worldMax) {
    const int type = shape->getShapeType();
    // Bullet's isConvex() is also true for a uniformly scaled shape, so that type needs its own
    // test.
    if (!shape->isConvex() || type == UNIFORM_SCALING_SHAPE_PROXYTYPE) {
        GL_ShapeDrawer::drawShadowVolume(m, extrusion, shape, worldMin, worldMax);
        return;
    }
    glPushMatrix();
    glMultMatrixf(m);
    // The extrusion is added to the hull's points before m applies, so it must be given in the
    // shape's own coordinates.
    drawSilhouetteQuads(*hullsOf.hullCacheFor(static_cast<const btConvexShape*>(shape)), extrusion);
    glPopMatrix();
}

void ReferenceShapeDrawer::drawGeometry(const btCollisionShape* shape, const btVector3& colour,
                                        int debugMode, const btVector3& worldMin,
                                        const btVector3& worldMax) {
    const int type = shape->getShapeType();
    // Spheres, boxes and multi-spheres are convex too, so they must be tested before the general
    // isConvex() branch. For a Bullet sphere the margin is the radius.
    if (type == SPHERE_SHAPE_PROXYTYPE) {
        drawSphereMesh(shape->getMargin(), 10, 10);
    } else if (type == BOX_SHAPE_PROXYTYPE) {
        drawBoxTriangles(*static_cast<const btBoxShape*>(shape));
    } else if (type == MULTI_SPHERE_SHAPE_PROXYTYPE) {
        const auto* spheres = static_cast<const btMultiSphereShape*>(shape);
        for (int i = spheres->getSphereCount() - 1; i >= 0; --i) {
            btSphereShape sphere(spheres->getSphereRadius(i));
            btTransform placed;
            placed.setIdentity();
            placed.setOrigin(spheres->getSpherePosition(i));
            float child[16];
            placed.getOpenGLMatrix(child);
            // The nested call multiplies the child's matrix onto the parent's, which is still on
            // the stack, so positions stay relative to the whole shape.
            drawShape(child, &sphere, colour, debugMode, worldMin, worldMax);
        }
    } else if (type == STATIC_PLANE_PROXYTYPE) {
        drawPlaneLines(*static_cast<const btStaticPlaneShape*>(shape));
    } else if (shape->isConvex()) {
        const btConvexPolyhedron* polyhedron = nullptr;
        // Bullet numbers its polyhedral types up to this one, which makes the cast valid. The
        // polyhedron is null unless the shape's polyhedral features were initialised; the cached
        // hull then serves instead.
        if (type <= CUSTOM_POLYHEDRAL_SHAPE_TYPE)
            polyhedron = static_cast<const btPolyhedralConvexShape*>(shape)->getConvexPolyhedron();
        if (polyhedron != nullptr) {
            drawPolyhedronFaces(*polyhedron);
        } else {
            drawHullTriangles(hullsOf.hullCacheFor(static_cast<const btConvexShape*>(shape))->hull);
        }
    }
}

void ReferenceShapeDrawer::setUpTextureAndMaterial(const btVector3& colour) {
    if (textureEnabled && !textureInitialised)
        buildCheckerTexture();

    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(kCheckerTextureScale, kCheckerTextureScale, kCheckerTextureScale);
    // Back to the modelview stack: the drawing that follows and drawShape's glPopMatrix rely on it
    // being current.
    glMatrixMode(GL_MODELVIEW);

    // Texture coordinates come from the vertex's local position, s from x and t from z: the point
    // (2,5,3) gives s = 2 and t = 3 before the texture matrix scales them.
    const GLfloat planeS[4] = {1, 0, 0, 0};
    const GLfloat planeT[4] = {0, 0, 1, 0};
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGenfv(GL_S, GL_OBJECT_PLANE, planeS);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGenfv(GL_T, GL_OBJECT_PLANE, planeT);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);

    // Also when no texture was made: a drawer first used untextured stays untextured.
    textureInitialised = true;

    // Makes glColor3f set the material, so the shape's colour still counts when lighting is on.
    glEnable(GL_COLOR_MATERIAL);
    if (textureEnabled) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textureHandle);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glColor3f(colour.x(), colour.y(), colour.z());
}

// 16 x 16-texel squares of white (255) and light grey (180), with mipmaps.
void ReferenceShapeDrawer::buildCheckerTexture() {
    std::vector<GLubyte> image(256 * 256 * 3);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // The parity of the square's column plus row picks the shade: texel (20,5) is in
            // column 1, row 0, so 255; texel (20,20) gives 1 + 1, so 180.
            const GLubyte grey = ((x >> 4) + (y >> 4)) & 1 ? 255 : 180;
            // A row takes 256 * 3 = 768 bytes. That is a multiple of 4, so it fits GL's default
            // row alignment without padding.
            GLubyte* texel = &image[size_t(y) * 768 + size_t(x) * 3];
            texel[0] = texel[1] = texel[2] = grey;
        }
    }
    glGenTextures(1, &textureHandle);
    glBindTexture(GL_TEXTURE_2D, textureHandle);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Coordinates taken from positions run far outside 0 to 1, so the pattern has to repeat.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The minifying filter reads mipmaps; without the full set the texture would be incomplete and
    // GL would draw as if it were off.
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 256, 256, GL_RGB, GL_UNSIGNED_BYTE, image.data());
}
