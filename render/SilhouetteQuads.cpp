/*
 * Tests each cached edge by the signs of its two face normals along the extrusion, then adds
 * twelve floats per silhouette edge behind whatever the array already holds.
 */
#include "render/SilhouetteQuads.h"

#include "render/HullCache.h"

namespace {
void append(btAlignedObjectArray<float>& positions, const btVector3& p) {
    positions.push_back(p.x());
    positions.push_back(p.y());
    positions.push_back(p.z());
}
}  // namespace

int appendSilhouetteQuads(const HullCache& cache, const btVector3& extrusion,
                          btAlignedObjectArray<float>& positions) {
    const int before = positions.size();
    const btVector3* points = cache.hull.getVertexPointer();
    for (int i = 0; i < cache.edges.size(); ++i) {
        const HullEdge& edge = cache.edges[i];
        const btScalar d0 = edge.normals[0].dot(extrusion);
        const btScalar d1 = edge.normals[1].dot(extrusion);
        if (d0 * d1 < 0) {
            // A negative d0 swaps the edge's ends, so a is vertices[1] and b is vertices[0].
            // Without the swap the quad would wind the other way and count with the wrong sign in
            // the stencil.
            const int q = d0 < 0 ? 1 : 0;
            const btVector3& a = points[edge.vertices[q]];
            const btVector3& b = points[edge.vertices[1 - q]];
            append(positions, a);
            append(positions, b);
            append(positions, b + extrusion);
            append(positions, a + extrusion);
        }
    }
    return (positions.size() - before) / 3;
}
