// ReferenceDebugDrawer: the physics library's debug lines drawn one by one, to check the program's
// debug drawer against.
#pragma once

#include "render/GLDebugDrawer.h"

// Draws every line and contact point the moment it comes, by itself (immediate mode), where
// GLDebugDrawer collects them and draws them together at the flush. Spheres, triangles and text
// are GLDebugDrawer's.
class ReferenceDebugDrawer : public GLDebugDrawer {
public:
    using GLDebugDrawer::drawLine;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColour,
                  const btVector3& toColour) override;
    void drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar distance,
                          int lifeTime, const btVector3& colour) override;
};
