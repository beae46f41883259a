// GLDebugDrawer: the physics library's debug drawing in GL, and the program's one drawer.
#pragma once

#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btIDebugDraw.h>

// The physics library's debug drawing, as GL lines and triangles. Lines and contact points are
// collected and drawn together, in the order given, when the world flushes them at the end of
// its debug drawing (or before a sphere or a triangle, which are drawn at once).
class GLDebugDrawer : public btIDebugDraw {
public:
    ~GLDebugDrawer() override = default;

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColour,
                  const btVector3& toColour) override;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override;
    void drawSphere(const btVector3& centre, btScalar radius, const btVector3& colour) override;
    void drawTriangle(const btVector3& a, const btVector3& b, const btVector3& c,
                      const btVector3& colour, btScalar alpha) override;
    void drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar distance,
                          int lifeTime, const btVector3& colour) override;
    void reportErrorWarning(const char* text) override;
    void draw3dText(const btVector3& location, const char* text) override;
    void setDebugMode(int mode) override { debugMode = mode; }
    int getDebugMode() const override { return debugMode; }
    void flushLines() override;

    int debugMode = 0;

private:
    void collect(const btVector3& from, const btVector3& to, const btVector3& fromColour,
                 const btVector3& toColour);

    // Per vertex a colour and then a position, three floats each.
    btAlignedObjectArray<float> lines;
};

// The one debug drawer of the program; the scene installs it in the world.
extern GLDebugDrawer sceneDebugDrawer;
