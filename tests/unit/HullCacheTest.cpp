/*
 * Checks the hull and edge list that the shape drawer keeps for a collision shape. A first request
 * for a shape builds the cache and links it to the shape, and a second request returns the same
 * one. The edge tests take the hull's triangles as the reference: they recompute normals and
 * directions from the index list and compare them with the stored edges. A box, whose counts can
 * be worked out by hand, closes the set.
 */
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "render/GL_ShapeDrawer.h"

namespace {

TEST(HullCache, OneCachePerShapeLinkedThroughTheUserPointer) {
    GL_ShapeDrawer drawer;
    btCapsuleShape capsule(0.5f, 2.f);
    btBoxShape box(btVector3(1, 2, 3));

    HullCache* first = drawer.hullCacheFor(&capsule);
    HullCache* again = drawer.hullCacheFor(&capsule);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_EQ(drawer.hullCaches.size(), 1);
    EXPECT_EQ(capsule.getUserPointer(), first);
    // Bullet's vectors are 16-byte aligned types, and aligned SIMD access to one at another
    // address can crash.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);

    HullCache* other = drawer.hullCacheFor(&box);
    EXPECT_NE(other, first);
    EXPECT_EQ(drawer.hullCaches.size(), 2);
}

// Every edge of a closed hull is shared by exactly two of its triangles: the edge list holds each
// undirected edge once, with the two triangles' unit normals, ordered as the first triangle
// visits it.
TEST(HullCache, EdgesAreTheHullsDistinctEdgesWithBothNormals) {
    struct Case {
        const char* what;
        std::unique_ptr<btConvexShape> shape;
    };
    Case cases[] = {{"box", std::make_unique<btBoxShape>(btVector3(1, 2, 3))},
                    {"capsule", std::make_unique<btCapsuleShape>(0.5f, 2.f)},
                    {"sphere", std::make_unique<btSphereShape>(1.f)}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        GL_ShapeDrawer drawer;
        const HullCache* cache = drawer.hullCacheFor(c.shape.get());
        const btShapeHull& hull = cache->hull;
        // An empty hull would pass the edge count below as 0 = 0 and skip the loops, so it has to
        // stop the test here.
        ASSERT_GT(hull.numTriangles(), 0);
        // Euler: a closed triangulated surface has 3/2 edges per triangle.
        EXPECT_EQ(cache->edges.size() * 2, hull.numTriangles() * 3);

        const unsigned int* index = hull.getIndexPointer();
        const btVector3* p = hull.getVertexPointer();
        std::set<std::pair<int, int>> seen;
        for (int e = 0; e < cache->edges.size(); ++e) {
            const HullEdge& edge = cache->edges[e];
            // The smaller index goes first, so 3-7 and 7-3 give the same key (3, 7) and a repeat
            // in the other direction is caught.
            const auto key = std::minmax(edge.vertices[0], edge.vertices[1]);
            EXPECT_TRUE(seen.insert(key).second) << "edge listed twice";
            EXPECT_NEAR(edge.normals[0].length(), 1, 1e-4);
            EXPECT_NEAR(edge.normals[1].length(), 1, 1e-4);
            // Both normals belong to triangles that have this edge, one traversing a -> b.
            int owners = 0;
            bool forward = false;
            for (int t = 0; t < hull.numTriangles(); ++t) {
                const int v[3] = {int(index[3 * t]), int(index[3 * t + 1]), int(index[3 * t + 2])};
                for (int k = 0; k < 3; ++k) {
                    const int a = v[k], b = v[(k + 1) % 3];
                    if (std::minmax(a, b) != key)
                        continue;
                    ++owners;
                    const btVector3 n = (p[v[1]] - p[v[0]]).cross(p[v[2]] - p[v[0]]).normalized();
                    const bool matches =
                        n.distance(edge.normals[0]) < 1e-4f || n.distance(edge.normals[1]) < 1e-4f;
                    EXPECT_TRUE(matches);
                    // Two neighbouring triangles with the same winding run their shared edge in
                    // opposite directions, so the direction tells the two owners apart. The normal
                    // alone can't: the two halves of a flat box face have equal normals along
                    // their diagonal.
                    if (a == edge.vertices[0] && b == edge.vertices[1] &&
                        n.distance(edge.normals[0]) < 1e-4f) {
                        forward = true;
                    }
                }
            }
            EXPECT_EQ(owners, 2);
            EXPECT_TRUE(forward) << "the first normal's triangle runs the edge the other way";
        }
    }
}

// Each of the 6 faces is split into 2 triangles, giving 12. The edges are the box's own 12 plus
// one diagonal per face: 12 + 6 = 18, which is also 12 * 3 / 2.
TEST(HullCache, ABoxHullHasItsCornersAndEighteenEdges) {
    GL_ShapeDrawer drawer;
    btBoxShape box(btVector3(1, 2, 3));
    const HullCache* cache = drawer.hullCacheFor(&box);
    EXPECT_EQ(cache->hull.numVertices(), 8);
    EXPECT_EQ(cache->hull.numTriangles(), 12);
    EXPECT_EQ(cache->edges.size(), 18);
    // With the margin included these are the sizes given above, (1, 2, 3). Taking absolute values
    // below folds the eight corners onto that one point.
    const btVector3 half = box.getHalfExtentsWithMargin();
    for (int i = 0; i < cache->hull.numVertices(); ++i) {
        const btVector3 p = cache->hull.getVertexPointer()[i];
        EXPECT_NEAR(std::abs(p.x()), half.x(), 1e-3);
        EXPECT_NEAR(std::abs(p.y()), half.y(), 1e-3);
        EXPECT_NEAR(std::abs(p.z()), half.z(), 1e-3);
    }
}

}  // namespace
