#include "render/GLDebugDrawer.h"

#include <cstdio>

GLDebugDrawer sceneDebugDrawer;

void GLDebugDrawer::drawLine(const btVector3&, const btVector3&, const btVector3&,
                             const btVector3&) {}

void GLDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) {
    drawLine(from, to, colour, colour);
}

void GLDebugDrawer::drawSphere(const btVector3&, btScalar, const btVector3&) {}

void GLDebugDrawer::drawTriangle(const btVector3&, const btVector3&, const btVector3&,
                                 const btVector3&, btScalar) {}

void GLDebugDrawer::drawContactPoint(const btVector3&, const btVector3&, btScalar, int,
                                     const btVector3&) {}

void GLDebugDrawer::reportErrorWarning(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

void GLDebugDrawer::draw3dText(const btVector3&, const char*) {}
