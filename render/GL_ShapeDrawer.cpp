#include "render/GL_ShapeDrawer.h"

GL_ShapeDrawer::GL_ShapeDrawer() = default;
GL_ShapeDrawer::~GL_ShapeDrawer() = default;

void GL_ShapeDrawer::drawShape(const float*, const btCollisionShape*, const btVector3&, int,
                               const btVector3&, const btVector3&) {}

void GL_ShapeDrawer::drawShadowVolume(const float*, const btVector3&, const btCollisionShape*,
                                      const btVector3&, const btVector3&) {}

HullCache* GL_ShapeDrawer::hullCacheFor(const btConvexShape*) { return nullptr; }

void GL_ShapeDrawer::drawSphereMesh(float, int, int) {}
