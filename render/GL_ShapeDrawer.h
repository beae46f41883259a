#pragma once

#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btVector3.h>

class btCollisionShape;
class btConvexShape;
struct HullCache;

// Draws collision shapes as lit, checker-textured solids, and their shadow volumes.
class GL_ShapeDrawer {
public:
    GL_ShapeDrawer();
    virtual ~GL_ShapeDrawer();

    virtual void drawShape(const float* m, const btCollisionShape* shape, const btVector3& colour,
                           int debugMode, const btVector3& worldMin, const btVector3& worldMax);
    virtual void drawShadowVolume(const float* m, const btVector3& extrusion,
                                  const btCollisionShape* shape, const btVector3& worldMin,
                                  const btVector3& worldMax);

    void setTextureEnabled(bool enabled) { textureEnabled = enabled; }
    bool isTextureEnabled() const { return textureEnabled; }

    HullCache* hullCacheFor(const btConvexShape* shape);
    static void drawSphereMesh(float radius, int lats, int longs);

    btAlignedObjectArray<HullCache*> hullCaches;
    unsigned int textureHandle = 0;
    bool textureEnabled = false;
    bool textureInitialised = false;

    GL_ShapeDrawer(const GL_ShapeDrawer&) = delete;
    GL_ShapeDrawer& operator=(const GL_ShapeDrawer&) = delete;
};
