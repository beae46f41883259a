// GlDrawcallback: the triangles of a concave mesh, handed over one by one and drawn.
#pragma once

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

// Draws the triangles of a concave mesh: as red, green and blue lines in wireframe, else as
// two-sided triangles (both windings, so the stencil passes see each triangle once each way).
class GlDrawcallback : public btTriangleCallback {
public:
    explicit GlDrawcallback(bool wireframeMode = false) : wireframe(wireframeMode) {}
    ~GlDrawcallback() override = default;
    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override;

    bool wireframe;
};
