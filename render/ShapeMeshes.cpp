/*
 * Appends boxes, hulls and spheres to a shared vertex pool and returns each as a range of it.
 * Boxes and hulls go through appendTriangle as separate flat-shaded triangles, while spheres
 * become strips of equal length. Each builder notes the vertex count first and lets meshFrom
 * measure what was added, so nothing else may append to the pool in between.
 */
#include "render/ShapeMeshes.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <cmath>

namespace {

// A degenerate triangle keeps a zero normal instead of a NaN one.
btVector3 safeNormalised(const btVector3& v) {
    const btScalar length = v.length();
    return length > SIMD_EPSILON ? v / length : btVector3(0, 0, 0);
}

void append(MeshVertices& pool, float nx, float ny, float nz, float x, float y, float z) {
    pool.push_back(nx);
    pool.push_back(ny);
    pool.push_back(nz);
    pool.push_back(x);
    pool.push_back(y);
    pool.push_back(z);
}

void append(MeshVertices& pool, const btVector3& normal, const btVector3& p) {
    append(pool, normal.x(), normal.y(), normal.z(), p.x(), p.y(), p.z());
}

int vertexCount(const MeshVertices& pool) {
    return pool.size() / kMeshVertexFloats;
}

// The mesh from vertex `first` to the end of the pool.
ShapeMesh meshFrom(const MeshVertices& pool, int first, int stripLength = 0) {
    // The range is kept as vertex indices, not pointers, so it stays valid when the pool
    // reallocates as it grows.
    ShapeMesh mesh;
    mesh.first = first;
    mesh.count = vertexCount(pool) - first;
    mesh.stripLength = stripLength;
    return mesh;
}

// The box's corners by the signs of (x, y, z).
const int kCornerSigns[8][3] = {{+1, +1, +1}, {-1, +1, +1}, {+1, -1, +1}, {-1, -1, +1},
                                {+1, +1, -1}, {-1, +1, -1}, {+1, -1, -1}, {-1, -1, -1}};

}  // namespace

// Rows index the corners in kCornerSigns order, two rows to a face: the first two cover corners 0
// to 3, where z is positive.
const int kBoxTriangles[12][3] = {{0, 1, 2}, {3, 2, 1}, {4, 0, 6}, {6, 0, 2}, {5, 1, 4}, {4, 1, 0},
                                  {7, 3, 1}, {7, 1, 5}, {5, 4, 7}, {7, 4, 6}, {7, 2, 3}, {7, 6, 2}};

void boxCorners(const btVector3& half, btVector3 corners[8]) {
    for (int i = 0; i < 8; ++i) {
        corners[i] = btVector3(half.x() * kCornerSigns[i][0], half.y() * kCornerSigns[i][1],
                               half.z() * kCornerSigns[i][2]);
    }
}

void appendTriangle(MeshVertices& pool, const btVector3& a, const btVector3& b,
                    const btVector3& c) {
    // With c - a as the first operand, the normal points to the side from which a, b, c run
    // clockwise; swapping the operands would flip the lighting.
    const btVector3 normal = safeNormalised((c - a).cross(b - a));
    append(pool, normal, a);
    append(pool, normal, b);
    append(pool, normal, c);
}

ShapeMesh appendBoxMesh(MeshVertices& pool, const btVector3& half) {
    const int first = vertexCount(pool);
    btVector3 corners[8];
    boxCorners(half, corners);
    for (const auto& t : kBoxTriangles)
        appendTriangle(pool, corners[t[0]], corners[t[1]], corners[t[2]]);
    return meshFrom(pool, first);
}

// Shared hull points are copied for every triangle, since each copy needs that triangle's own
// normal.
ShapeMesh appendHullMesh(MeshVertices& pool, const btShapeHull& hull) {
    const int first = vertexCount(pool);
    const btVector3* points = hull.getVertexPointer();
    const unsigned int* indices = hull.getIndexPointer();
    for (int t = 0; t < hull.numTriangles(); ++t) {
        appendTriangle(pool, points[indices[3 * t]], points[indices[3 * t + 1]],
                       points[indices[3 * t + 2]]);
    }
    return meshFrom(pool, first);
}

ShapeMesh appendSphereMesh(MeshVertices& pool, float radius, int lats, int longs) {
    const int first = vertexCount(pool);
    for (int i = 0; i <= lats; ++i) {
        // Strip 0 starts one step before the pole: with lats = 10 it spans -108 to -90 degrees and
        // strip 10 spans 72 to 90, making lats + 1 strips.
        const float lat0 = SIMD_PI * (float(i - 1) / float(lats) - 0.5f);
        const float lat1 = SIMD_PI * (float(i) / float(lats) - 0.5f);
        const float z0 = radius * std::sin(lat0);
        const float zr0 = radius * std::cos(lat0);
        const float z1 = radius * std::sin(lat1);
        const float zr1 = radius * std::cos(lat1);
        for (int j = 0; j <= longs; ++j) {
            // The last j is a full turn after the first, which closes the ring: with longs = 10
            // the angle runs from -36 to 324 degrees, 11 pairs or 22 vertices a strip.
            const float lng = SIMD_2_PI * float(j - 1) / float(longs);
            const float x = std::cos(lng);
            const float y = std::sin(lng);
            // The normals are the positions: of length `radius`, not normalised.
            append(pool, x * zr1, y * zr1, z1, x * zr1, y * zr1, z1);
            append(pool, x * zr0, y * zr0, z0, x * zr0, y * zr0, z0);
        }
    }
    return meshFrom(pool, first, 2 * (longs + 1));
}
