#pragma once

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btVector3.h>

class btCollisionShape;
class btConvexShape;

// One undirected edge of a hull, with the normals of the two triangles that share it; the
// silhouette test of the shadow volume compares them against the light.
struct HullEdge {
    btVector3 normals[2];
    int vertices[2];
};

// The triangulated hull of one convex shape and its edges, built once per shape.
ATTRIBUTE_ALIGNED16(struct) HullCache {
    BT_DECLARE_ALIGNED_ALLOCATOR();
    explicit HullCache(const btConvexShape* shape) : hull(shape) {}
    btShapeHull hull;
    btAlignedObjectArray<HullEdge> edges;
};

// Draws collision shapes as lit, checker-textured solids, and their shadow volumes.
class GL_ShapeDrawer {
public:
    GL_ShapeDrawer();
    virtual ~GL_ShapeDrawer();

    // m is the column-major shape-to-parent matrix; the world bounds only limit the triangle
    // query of concave shapes.
    virtual void drawShape(const float* m, const btCollisionShape* shape, const btVector3& colour,
                           int debugMode, const btVector3& worldMin, const btVector3& worldMax);
    // The open side walls of the shape's shadow; extrusion is in the shape's own frame.
    virtual void drawShadowVolume(const float* m, const btVector3& extrusion,
                                  const btCollisionShape* shape, const btVector3& worldMin,
                                  const btVector3& worldMax);

    void setTextureEnabled(bool enabled) { textureEnabled = enabled; }
    bool isTextureEnabled() const { return textureEnabled; }

    // The shape's cache, found through its user pointer, built on first use.
    HullCache* hullCacheFor(const btConvexShape* shape);
    static void drawSphereMesh(float radius, int lats, int longs);

    btAlignedObjectArray<HullCache*> hullCaches;
    unsigned int textureHandle = 0;
    bool textureEnabled = false;
    bool textureInitialised = false;

    GL_ShapeDrawer(const GL_ShapeDrawer&) = delete;
    GL_ShapeDrawer& operator=(const GL_ShapeDrawer&) = delete;

private:
    void setUpTextureAndMaterial(const btVector3& colour);
    void buildCheckerTexture();
};
