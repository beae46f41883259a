// HullCache: the hull of one convex shape, its edges and its lit triangles, made by the shape
// drawer.
#pragma once

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btVector3.h>

#include "render/ShapeMeshes.h"

class btConvexShape;
class GL_ShapeDrawer;

// One undirected edge of a hull, with the normals of the two triangles that share it; the
// silhouette test of the shadow volume compares them against the light.
struct HullEdge {
    btVector3 normals[2];
    int vertices[2];
};

// The triangulated hull of one convex shape and its edges, built once per shape; and the hull's
// lit triangles as arrays, built at the first lit drawing.
ATTRIBUTE_ALIGNED16(struct) HullCache {
    BT_DECLARE_ALIGNED_ALLOCATOR();
    HullCache(const btConvexShape* shape, const GL_ShapeDrawer* madeBy)
        : hull(shape), owner(madeBy) {}
    btShapeHull hull;
    btAlignedObjectArray<HullEdge> edges;
    // The drawer that made the cache; the triangles lie in its mesh pool.
    const GL_ShapeDrawer* owner;
    ShapeMesh triangles;
    bool trianglesBuilt = false;
};
