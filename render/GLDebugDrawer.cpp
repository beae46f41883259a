#include "render/GLDebugDrawer.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

GLDebugDrawer sceneDebugDrawer;

namespace {
void vertex(const btVector3& p) {
    glVertex3d(p.x(), p.y(), p.z());
}
}  // namespace

void GLDebugDrawer::drawLine(const btVector3& from, const btVector3& to,
                             const btVector3& fromColour, const btVector3& toColour) {
    glBegin(GL_LINES);
    glColor3f(fromColour.x(), fromColour.y(), fromColour.z());
    vertex(from);
    glColor3f(toColour.x(), toColour.y(), toColour.z());
    vertex(to);
    glEnd();
}

void GLDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) {
    drawLine(from, to, colour, colour);
}

void GLDebugDrawer::drawSphere(const btVector3& centre, btScalar radius, const btVector3& colour) {
    glColor4f(colour.x(), colour.y(), colour.z(), 1);
    glPushMatrix();
    glTranslatef(centre.x(), centre.y(), centre.z());
    // A coarse sphere of 5 latitudes and 5 longitudes; the normals are the positions.
    const int lats = 5;
    const int longs = 5;
    const float pi = 3.1415927f;
    const float twoPi = 6.2831855f;
    const float r = radius;
    for (int i = 0; i <= lats; ++i) {
        const float lat0 = pi * (float(i - 1) / lats - 0.5f);
        const float lat1 = pi * (float(i) / lats - 0.5f);
        glBegin(GL_QUAD_STRIP);
        for (int j = 0; j <= longs; ++j) {
            const float lng = twoPi * float(j - 1) / longs;
            const float x = std::cos(lng);
            const float y = std::sin(lng);
            const float upper[3] = {x * r * std::cos(lat1), y * r * std::cos(lat1),
                                    r * std::sin(lat1)};
            const float lower[3] = {x * r * std::cos(lat0), y * r * std::cos(lat0),
                                    r * std::sin(lat0)};
            glNormal3fv(upper);
            glVertex3fv(upper);
            glNormal3fv(lower);
            glVertex3fv(lower);
        }
        glEnd();
    }
    glPopMatrix();
}

void GLDebugDrawer::drawTriangle(const btVector3& a, const btVector3& b, const btVector3& c,
                                 const btVector3& colour, btScalar alpha) {
    btVector3 normal = (b - a).cross(c - a);
    if (normal.length2() > SIMD_EPSILON * SIMD_EPSILON)
        normal.normalize();
    glBegin(GL_TRIANGLES);
    glColor4f(colour.x(), colour.y(), colour.z(), alpha);
    glNormal3d(normal.x(), normal.y(), normal.z());
    vertex(a);
    vertex(b);
    vertex(c);
    glEnd();
}

void GLDebugDrawer::drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB,
                                     btScalar, int, const btVector3& colour) {
    glColor4f(colour.x(), colour.y(), colour.z(), 1);
    glBegin(GL_LINES);
    vertex(pointOnB);
    vertex(pointOnB + normalOnB);
    glEnd();
}

void GLDebugDrawer::reportErrorWarning(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

void GLDebugDrawer::draw3dText(const btVector3& location, const char*) {
    glRasterPos3f(location.x(), location.y(), location.z());
}
