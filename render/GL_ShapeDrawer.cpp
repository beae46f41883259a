/*
 * Draws collision shapes and their shadow volumes, descending through scaling and compound shapes
 * on the GL matrix stack until it reaches shapes with geometry. Sphere, box and hull triangles are
 * built once into a shared vertex pool and found again by size or through the shape's user
 * pointer, so later draws only name a range of the pool. Between beginPass and endPass, material
 * state, array pointers and the upward normal are carried from shape to shape and sent only when
 * needed. Within a pass, code that relies on the current normal must therefore call
 * sendPendingNormal first.
 */
#include "render/GL_ShapeDrawer.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/CollisionShapes/btMultiSphereShape.h>
#include <BulletCollision/CollisionShapes/btUniformScalingShape.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "render/GlDrawcallback.h"
#include "render/GlVertex.h"
#include "render/SilhouetteQuads.h"

namespace {

constexpr int kWireframe = btIDebugDraw::DBG_DrawWireframe;
constexpr int kFastWireframe = btIDebugDraw::DBG_FastWireframe;

// A degenerate triangle keeps a zero normal instead of a NaN one.
btVector3 safeNormalised(const btVector3& v) {
    const btScalar length = v.length();
    return length > SIMD_EPSILON ? v / length : btVector3(0, 0, 0);
}

// Every solid triangle goes out the same way: the normal of (C - A) x (B - A), then A, B, C.
void emitTriangle(const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 normal = safeNormalised((c - a).cross(b - a));
    glNormal3f(normal.x(), normal.y(), normal.z());
    vertex(a);
    vertex(b);
    vertex(c);
}

void drawPolyhedronFaces(const btConvexPolyhedron& polyhedron) {
    glBegin(GL_TRIANGLES);
    for (int f = 0; f < polyhedron.m_faces.size(); ++f) {
        const btAlignedObjectArray<int>& indices = polyhedron.m_faces[f].m_indices;
        if (indices.size() <= 2)
            continue;
        const btVector3& a = polyhedron.m_vertices[indices[0]];
        // Fans the face out from its first corner: five indices give the three triangles 0 1 2, 0
        // 2 3 and 0 3 4.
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
    // For a unit normal this is the plane's point nearest the origin; two lines of 200 units cross
    // there to show the endless plane.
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

// Half extents of a box-like shape, margin included, from its local bounds.
btVector3 halfExtentsOf(const btCollisionShape& shape) {
    btTransform identity;
    identity.setIdentity();
    btVector3 low, high;
    shape.getAabb(identity, low, high);
    return (high - low) * btScalar(0.5);
}

// GL matrices are column-major: column 0 is m[0], m[1], m[2], the shape's x axis in its parent's
// space, and the origin starts at m[12].
btVector3 column(const float* m, int c) {
    return btVector3(m[4 * c], m[4 * c + 1], m[4 * c + 2]);
}

void scalingMatrix(float s, float out[16]) {
    for (int i = 0; i < 16; ++i)
        out[i] = 0;
    out[0] = out[5] = out[10] = s;
    out[15] = 1;
}

bool isConcave(int type) {
    return type > CONCAVE_SHAPES_START_HERE && type < CONCAVE_SHAPES_END_HERE;
}

// Makes cache keys compare by exact bits, so 0 and -0 get separate entries and a NaN still matches
// itself; memcpy converts without breaking the aliasing rules.
std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

GL_ShapeDrawer::GL_ShapeDrawer() = default;

GL_ShapeDrawer::~GL_ShapeDrawer() {
    for (int i = 0; i < hullCaches.size(); ++i) {
        HullCache* cache = hullCaches[i];
        // The cache was built by placement new in memory from btAlignedAlloc, so it is destroyed
        // and freed in two steps, not by delete.
        cache->~HullCache();
        btAlignedFree(cache);
    }
    hullCaches.clear();
    if (textureInitialised)
        glDeleteTextures(1, &textureHandle);
}

// Returns the shape's cached hull and edge list, building both on first sight. The cache hangs on
// the shape's user pointer, so that pointer must be null or a HullCache for each convex shape that
// comes through here. The drawer that builds the cache owns it, and another drawer given the same
// shape gets the same cache back. A later change to the shape isn't noticed, since a set pointer
// returns at once.
HullCache* GL_ShapeDrawer::hullCacheFor(const btConvexShape* shape) {
    if (shape->getUserPointer() != nullptr)
        return static_cast<HullCache*>(shape->getUserPointer());

    void* memory = btAlignedAlloc(sizeof(HullCache), 16);
    HullCache* cache = new (memory) HullCache(shape, this);
    cache->hull.buildHull(shape->getMargin());
    hullCaches.push_back(cache);
    const_cast<btConvexShape*>(shape)->setUserPointer(cache);

    const btShapeHull& hull = cache->hull;
    const btVector3* points = hull.getVertexPointer();
    const unsigned int* indices = hull.getIndexPointer();
    const int vertexCount = hull.numVertices();
    cache->edges.reserve(hull.numIndices());
    // Slot min(a, b) * n + max(a, b) holds the edge's index plus one; 0 is empty.
    std::vector<int> slots(size_t(vertexCount) * size_t(vertexCount), 0);
    for (int t = 0; t < hull.numTriangles(); ++t) {
        const int i0 = int(indices[3 * t]);
        const int i1 = int(indices[3 * t + 1]);
        const int i2 = int(indices[3 * t + 2]);
        const btVector3 normal =
            safeNormalised((points[i1] - points[i0]).cross(points[i2] - points[i0]));
        const int pairs[3][2] = {{i2, i0}, {i0, i1}, {i1, i2}};
        for (const auto& pair : pairs) {
            const int a = pair[0];
            const int b = pair[1];
            // With n = 8, the edges 5 to 2 and 2 to 5 both use slot 2 * 8 + 5 = 21, so two
            // triangles that share an edge meet in one entry whichever way they walk it.
            int& slot = slots[size_t(btMin(a, b)) * vertexCount + size_t(btMax(a, b))];
            if (slot == 0) {
                HullEdge edge;
                edge.normals[0] = normal;
                // Holds until a second triangle claims the edge; an edge with a single triangle
                // keeps two opposite normals.
                edge.normals[1] = -normal;
                edge.vertices[0] = a;
                edge.vertices[1] = b;
                cache->edges.push_back(edge);
                slot = cache->edges.size();
            } else {
                cache->edges[slot - 1].normals[1] = normal;
            }
        }
    }
    return cache;
}

void GL_ShapeDrawer::buildCheckerTexture() {
    // Without a current GL context (the in-process tests draw without a window) there is nothing
    // to make the texture in, and GLU's mipmap builder would crash on the missing context.
    if (glGetString(GL_VERSION) == nullptr)
        return;
    std::vector<GLubyte> image(256 * 256 * 3);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Squares of 16 texels: x = 20, y = 5 gives 1 + 0, odd, so 255; x = 20, y = 20 gives
            // 2, even, so 180.
            const GLubyte grey = ((x >> 4) + (y >> 4)) & 1 ? 255 : 180;
            GLubyte* texel = &image[size_t(y) * 768 + size_t(x) * 3];
            texel[0] = texel[1] = texel[2] = grey;
        }
    }
    glGenTextures(1, &textureHandle);
    glBindTexture(GL_TEXTURE_2D, textureHandle);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 256, 256, GL_RGB, GL_UNSIGNED_BYTE, image.data());
}

void GL_ShapeDrawer::beginPass() {
    inPass = true;
    passStateSet = false;
    silhouetteQuads.resizeNoInitialize(0);
}

void GL_ShapeDrawer::endPass() {
    sendPendingNormal();
    // inPass has to fall before leaveArraysUnlessInPass, which does nothing during a pass and
    // would leave the client arrays enabled.
    inPass = false;
    passStateSet = false;
    leaveArraysUnlessInPass();
}

// Sets texture, texture coordinate generation and colour for a lit shape. In a pass only the first
// call does all of it; later ones change the colour alone, so nothing between two shapes of a pass
// may alter this state unless it puts it back.
void GL_ShapeDrawer::setUpTextureAndMaterial(const btVector3& colour) {
    if (inPass && passStateSet) {
        glColor3f(colour.x(), colour.y(), colour.z());
        return;
    }
    passStateSet = inPass;
    if (textureEnabled && !textureInitialised)
        buildCheckerTexture();

    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(kCheckerTextureScale, kCheckerTextureScale, kCheckerTextureScale);
    glMatrixMode(GL_MODELVIEW);

    // The checker follows each shape's local x and z axes.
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

    glEnable(GL_COLOR_MATERIAL);
    if (textureEnabled) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textureHandle);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glColor3f(colour.x(), colour.y(), colour.z());
}

// m places the shape relative to the current modelview matrix. Composite shapes push m and call
// back in with each child's own matrix, so transforms multiply down the tree, and each return
// after the push has its matching pop. Two outlined cases return before the push and work out
// their corners from m by hand. The world bounds go down unchanged and matter only to concave
// shapes.
void GL_ShapeDrawer::drawShape(const float* m, const btCollisionShape* shape,
                               const btVector3& colour, int debugMode, const btVector3& worldMin,
                               const btVector3& worldMax) {
    const int type = shape->getShapeType();
    const btVector3 origin(m[12], m[13], m[14]);

    if (type == CUSTOM_CONVEX_SHAPE_TYPE) {
        const btVector3 half = halfExtentsOf(*shape);
        const btVector3 dx = column(m, 0) * half.x();
        const btVector3 dy = column(m, 1) * half.y();
        sendPendingNormal();
        glColor3f(1, 1, 1);
        glDisable(GL_LIGHTING);
        glLineWidth(2);
        glBegin(GL_LINE_LOOP);
        vertex(origin - dx - dy);
        vertex(origin - dx + dy);
        vertex(origin + dx + dy);
        vertex(origin + dx - dy);
        glEnd();
        return;
    }

    if (type == BOX_SHAPE_PROXYTYPE && (debugMode & kFastWireframe)) {
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        const btVector3 d[3] = {column(m, 0) * half.x(), column(m, 1) * half.y(),
                                column(m, 2) * half.z()};
        auto corner = [&](int sx, int sy, int sz) {
            return origin + d[0] * sx + d[1] * sy + d[2] * sz;
        };
        sendPendingNormal();  // the lines are lit with it
        // This closed loop through all eight corners covers eight of the box's twelve edges; the
        // pairs below add the other four.
        glBegin(GL_LINE_LOOP);
        vertex(corner(-1, -1, -1));
        vertex(corner(+1, -1, -1));
        vertex(corner(+1, +1, -1));
        vertex(corner(-1, +1, -1));
        vertex(corner(-1, +1, +1));
        vertex(corner(+1, +1, +1));
        vertex(corner(+1, -1, +1));
        vertex(corner(-1, -1, +1));
        glEnd();
        glBegin(GL_LINES);
        const int pairs[4][2][3] = {{{+1, -1, -1}, {+1, -1, +1}},
                                    {{+1, +1, -1}, {+1, +1, +1}},
                                    {{-1, -1, -1}, {-1, +1, -1}},
                                    {{-1, -1, +1}, {-1, +1, +1}}};
        for (const auto& pair : pairs) {
            vertex(corner(pair[0][0], pair[0][1], pair[0][2]));
            vertex(corner(pair[1][0], pair[1][1], pair[1][2]));
        }
        glEnd();
        return;
    }

    glPushMatrix();
    glMultMatrixf(m);

    if (type == UNIFORM_SCALING_SHAPE_PROXYTYPE) {
        const auto* scaling = static_cast<const btUniformScalingShape*>(shape);
        float scaled[16];
        scalingMatrix(scaling->getUniformScalingFactor(), scaled);
        drawShape(scaled, scaling->getChildShape(), colour, debugMode, worldMin, worldMax);
        glPopMatrix();
        return;
    }

    if (type == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = compound->getNumChildShapes() - 1; i >= 0; --i) {
            float child[16];
            compound->getChildTransform(i).getOpenGLMatrix(child);
            drawShape(child, compound->getChildShape(i), colour, debugMode, worldMin, worldMax);
        }
        glPopMatrix();
        return;
    }

    setUpTextureAndMaterial(colour);

    if (!(debugMode & kWireframe))
        drawGeometry(shape, colour, debugMode, worldMin, worldMax);

    // Drawing from a normal array leaves GL's current normal undefined, so it is set back to a
    // known value for whatever relies on it next.
    normalUp();

    // The static plane counts as concave, but drawGeometry draws it as lines instead.
    if (isConcave(type) && type != STATIC_PLANE_PROXYTYPE) {
        sendPendingNormal();
        GlDrawcallback callback((debugMode & kWireframe) != 0);
        static_cast<const btConcaveShape*>(shape)->processAllTriangles(&callback, worldMin,
                                                                       worldMax);
    }

    glPopMatrix();
}

// extrusion is given in the shape's own space, with m's rotation already taken out, because the
// silhouette quads are drawn under m.
void GL_ShapeDrawer::drawShadowVolume(const float* m, const btVector3& extrusion,
                                      const btCollisionShape* shape, const btVector3& worldMin,
                                      const btVector3& worldMax) {
    const int type = shape->getShapeType();
    glPushMatrix();
    glMultMatrixf(m);

    if (type == UNIFORM_SCALING_SHAPE_PROXYTYPE) {
        const auto* scaling = static_cast<const btUniformScalingShape*>(shape);
        float scaled[16];
        scalingMatrix(scaling->getUniformScalingFactor(), scaled);
        drawShadowVolume(scaled, extrusion, scaling->getChildShape(), worldMin, worldMax);
        glPopMatrix();
        return;
    }

    if (type == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = compound->getNumChildShapes() - 1; i >= 0; --i) {
            const btTransform& placed = compound->getChildTransform(i);
            float child[16];
            placed.getOpenGLMatrix(child);
            // The transpose of a rotation is its inverse: for a child turned 90 degrees about z,
            // (0, -10, 0) in the compound's space becomes (-10, 0, 0) in the child's.
            const btVector3 local = placed.getBasis().transpose() * extrusion;
            drawShadowVolume(child, local, compound->getChildShape(i), worldMin, worldMax);
        }
    } else if (shape->isConvex()) {
        drawSilhouette(*hullCacheFor(static_cast<const btConvexShape*>(shape)), extrusion);
    }

    // A concave shape gets no silhouette; its own triangles are sent without extrusion, and unlike
    // in drawShape this includes the static plane.
    if (isConcave(type)) {
        sendPendingNormal();
        GlDrawcallback callback(false);
        static_cast<const btConcaveShape*>(shape)->processAllTriangles(&callback, worldMin,
                                                                       worldMax);
    }

    glPopMatrix();
}

// A shape's lit geometry by its type, from the caches.
void GL_ShapeDrawer::drawGeometry(const btCollisionShape* shape, const btVector3& colour,
                                  int debugMode, const btVector3& worldMin,
                                  const btVector3& worldMax) {
    const int type = shape->getShapeType();
    if (type == SPHERE_SHAPE_PROXYTYPE) {
        // A Bullet sphere reports its radius as its margin.
        drawSphere(shape->getMargin(), 10, 10);
    } else if (type == BOX_SHAPE_PROXYTYPE) {
        drawMesh(boxMeshFor(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()));
    } else if (type == MULTI_SPHERE_SHAPE_PROXYTYPE) {
        const auto* spheres = static_cast<const btMultiSphereShape*>(shape);
        for (int i = spheres->getSphereCount() - 1; i >= 0; --i) {
            // The temporary sphere may go out of scope after the call, as sphere meshes are cached
            // by radius, not by shape.
            btSphereShape sphere(spheres->getSphereRadius(i));
            btTransform placed;
            placed.setIdentity();
            placed.setOrigin(spheres->getSpherePosition(i));
            float child[16];
            placed.getOpenGLMatrix(child);
            drawShape(child, &sphere, colour, debugMode, worldMin, worldMax);
        }
    } else if (type == STATIC_PLANE_PROXYTYPE) {
        sendPendingNormal();  // the lines are lit with it
        drawPlaneLines(*static_cast<const btStaticPlaneShape*>(shape));
    } else if (shape->isConvex()) {
        const btConvexPolyhedron* polyhedron = nullptr;
        // Types up to this value derive from btPolyhedralConvexShape, which makes the cast valid;
        // others, such as cylinders and cones, go on to the hull.
        if (type <= CUSTOM_POLYHEDRAL_SHAPE_TYPE)
            polyhedron = static_cast<const btPolyhedralConvexShape*>(shape)->getConvexPolyhedron();
        if (polyhedron != nullptr) {
            // Rare here (the program makes none): its faces are sent as they are read.
            drawPolyhedronFaces(*polyhedron);
            return;
        }
        HullCache* cache = hullCacheFor(static_cast<const btConvexShape*>(shape));
        // A shape whose cache another drawer made has its triangles in that drawer's pool.
        if (cache->owner != this) {
            drawHullTriangles(cache->hull);
        } else {
            drawMesh(hullMeshFor(*cache));
        }
    }
}

void GL_ShapeDrawer::drawSphere(float radius, int lats, int longs) {
    const MeshKey key = {bitsOf(radius), std::uint32_t(lats), std::uint32_t(longs)};
    auto found = sphereMeshes.find(key);
    if (found == sphereMeshes.end())
        found = sphereMeshes.emplace(key, appendSphereMesh(meshPool, radius, lats, longs)).first;
    drawMesh(found->second);
}

// The returned mesh holds offsets into meshPool, not pointers, so it stays right when the pool
// grows and its storage moves.
ShapeMesh GL_ShapeDrawer::boxMeshFor(const btVector3& half) {
    const MeshKey key = {bitsOf(half.x()), bitsOf(half.y()), bitsOf(half.z())};
    auto found = boxMeshes.find(key);
    if (found == boxMeshes.end())
        found = boxMeshes.emplace(key, appendBoxMesh(meshPool, half)).first;
    return found->second;
}

ShapeMesh GL_ShapeDrawer::hullMeshFor(HullCache& cache) {
    if (!cache.trianglesBuilt) {
        cache.triangles = appendHullMesh(meshPool, cache.hull);
        // A separate flag, so that a hull which yields no triangles isn't appended again on each
        // draw.
        cache.trianglesBuilt = true;
    }
    return cache.triangles;
}

void GL_ShapeDrawer::drawMesh(const ShapeMesh& mesh) {
    if (mesh.count == 0)
        return;
    useArrays(Arrays::Meshes, &meshPool[0]);
    if (mesh.stripLength == 0) {
        glDrawArrays(GL_TRIANGLES, mesh.first, mesh.count);
    } else {
        // Each strip is a draw of its own so that neighbours don't join: count 66 with stripLength
        // 22 draws from first, first + 22 and first + 44.
        for (int k = 0; k < mesh.count; k += mesh.stripLength)
            glDrawArrays(GL_QUAD_STRIP, mesh.first + k, mesh.stripLength);
    }
    leaveArraysUnlessInPass();
}

void GL_ShapeDrawer::drawSilhouette(const HullCache& cache, const btVector3& extrusion) {
    // Within a pass the quads of all volumes stay in one array, so that its pointer is set once.
    if (!inPass)
        silhouetteQuads.resizeNoInitialize(0);
    // Taken before the append: with 24 floats already in the array, the new quads start at vertex
    // 8.
    const int first = silhouetteQuads.size() / 3;
    const int count = appendSilhouetteQuads(cache, extrusion, silhouetteQuads);
    if (count == 0)
        return;
    useArrays(Arrays::Silhouettes, &silhouetteQuads[0]);
    glDrawArrays(GL_QUADS, first, count);
    leaveArraysUnlessInPass();
}

// Moves GL from the current array set-up to the wanted one, skipping calls that would change
// nothing. The vertex array is enabled whenever arrays is not None, the normal array only for
// Meshes. The pointers are sent again when the layout or the storage address changes, as when an
// append moves the data. arrays and arraysBase must keep mirroring GL's state, so other code that
// changes these client arrays during a pass would break the drawing that follows.
void GL_ShapeDrawer::useArrays(Arrays wanted, const float* base) {
    if (arrays == Arrays::None)
        glEnableClientState(GL_VERTEX_ARRAY);
    if (wanted == Arrays::Meshes && arrays != Arrays::Meshes)
        glEnableClientState(GL_NORMAL_ARRAY);
    if (wanted == Arrays::Silhouettes && arrays == Arrays::Meshes)
        glDisableClientState(GL_NORMAL_ARRAY);
    if (wanted != arrays || base != arraysBase) {
        if (wanted == Arrays::Meshes) {
            const GLsizei stride = kMeshVertexFloats * sizeof(float);
            glNormalPointer(GL_FLOAT, stride, base);
            glVertexPointer(3, GL_FLOAT, stride, base + 3);
        } else {
            glVertexPointer(3, GL_FLOAT, 0, base);
        }
    }
    arrays = wanted;
    arraysBase = base;
}

void GL_ShapeDrawer::leaveArraysUnlessInPass() {
    if (inPass || arrays == Arrays::None)
        return;
    if (arrays == Arrays::Meshes)
        glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    arrays = Arrays::None;
    arraysBase = nullptr;
}

// In a pass the normal is only noted, so a run of array-drawn shapes costs no GL call each.
void GL_ShapeDrawer::normalUp() {
    if (inPass) {
        normalPending = true;
    } else {
        glNormal3f(0, 1, 0);
    }
}

void GL_ShapeDrawer::sendPendingNormal() {
    if (!normalPending)
        return;
    glNormal3f(0, 1, 0);
    normalPending = false;
}

// Sends the sphere directly, using neither pool nor arrays, so it needs no drawer object. Both
// counts must be above zero, as they are divisors.
void GL_ShapeDrawer::drawSphereMesh(float radius, int lats, int longs) {
    for (int i = 0; i <= lats; ++i) {
        // For lats = 5, i = 1 spans -90 to -54 degrees and i = 5 spans 54 to 90; i = 0 spans -126
        // to -90, which lies over the same latitudes as i = 1.
        const float lat0 = SIMD_PI * (float(i - 1) / float(lats) - 0.5f);
        const float lat1 = SIMD_PI * (float(i) / float(lats) - 0.5f);
        const float z0 = radius * std::sin(lat0);
        const float zr0 = radius * std::cos(lat0);
        const float z1 = radius * std::sin(lat1);
        const float zr1 = radius * std::cos(lat1);
        glBegin(GL_QUAD_STRIP);
        for (int j = 0; j <= longs; ++j) {
            // With longs = 5 the angles run from -72 to 288 degrees, the same meridian, so the
            // last pair closes the strip.
            const float lng = SIMD_2_PI * float(j - 1) / float(longs);
            const float x = std::cos(lng);
            const float y = std::sin(lng);
            // The normals are the positions: of length `radius`, not normalised.
            glNormal3f(x * zr1, y * zr1, z1);
            glVertex3f(x * zr1, y * zr1, z1);
            glNormal3f(x * zr0, y * zr0, z0);
            glVertex3f(x * zr0, y * zr0, z0);
        }
        glEnd();
    }
}
