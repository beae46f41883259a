/*
 * Turns the physics library's debug callbacks into GL drawing. Lines and contact points gather in
 * one interleaved array, which flushLines draws and empties, either on an outside call, when the
 * array reaches its limit, or ahead of a sphere or triangle. Those two are sent to GL directly, so
 * flushing first keeps everything in the order it was given. Collected lines are drawn with the
 * matrices current at the flush, not those current when they were added.
 */
#include "render/GLDebugDrawer.h"

#include <GL/gl.h>

#include <cstdio>

#include "render/GL_ShapeDrawer.h"
#include "render/GlVertex.h"

GLDebugDrawer sceneDebugDrawer;

namespace {
// Lines collected beyond this many vertices are drawn at once, so the batch stays bounded even
// when nobody flushes.
constexpr int kMostCollectedVertices = 1 << 16;
// A collected vertex: its colour, then its position.
constexpr int kLineVertexFloats = 6;
}  // namespace

void GLDebugDrawer::collect(const btVector3& from, const btVector3& to, const btVector3& fromColour,
                            const btVector3& toColour) {
    const btVector3* ends[2][2] = {{&fromColour, &from}, {&toColour, &to}};
    for (const auto& end : ends) {
        for (const btVector3* v : end) {
            lines.push_back(v->x());
            lines.push_back(v->y());
            lines.push_back(v->z());
        }
    }
    // A line adds 2 vertices, or 12 floats, so the limit of 65536 vertices is reached with the
    // 32768th line.
    if (lines.size() / kLineVertexFloats >= kMostCollectedVertices)
        flushLines();
}

void GLDebugDrawer::flushLines() {
    const int count = lines.size() / kLineVertexFloats;
    // Returning here also keeps the pointers and the last colour below from being taken from an
    // empty array.
    if (count == 0)
        return;
    const GLsizei stride = kLineVertexFloats * sizeof(float);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glColorPointer(3, GL_FLOAT, stride, &lines[0]);
    glVertexPointer(3, GL_FLOAT, stride, &lines[3]);
    glDrawArrays(GL_LINES, 0, count);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // The current colour after an array draw is undefined: leave the last line's, as drawing
    // the lines one by one does.
    const float* last = &lines[lines.size() - kLineVertexFloats];
    glColor3f(last[0], last[1], last[2]);
    // Empties the array but keeps its storage for the next batch.
    lines.resizeNoInitialize(0);
}

void GLDebugDrawer::drawLine(const btVector3& from, const btVector3& to,
                             const btVector3& fromColour, const btVector3& toColour) {
    collect(from, to, fromColour, toColour);
}

void GLDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) {
    drawLine(from, to, colour, colour);
}

void GLDebugDrawer::drawSphere(const btVector3& centre, btScalar radius, const btVector3& colour) {
    // Must come before glColor4f, as a flush leaves the last line's colour current.
    flushLines();
    glColor4f(colour.x(), colour.y(), colour.z(), 1);
    glPushMatrix();
    glTranslatef(centre.x(), centre.y(), centre.z());
    // The shape drawer's sphere, coarse: 5 latitudes and 5 longitudes.
    GL_ShapeDrawer::drawSphereMesh(radius, 5, 5);
    glPopMatrix();
}

void GLDebugDrawer::drawTriangle(const btVector3& a, const btVector3& b, const btVector3& c,
                                 const btVector3& colour, btScalar alpha) {
    flushLines();
    btVector3 normal = (b - a).cross(c - a);
    // Comparing squared lengths saves a root; a triangle with almost no area keeps its tiny
    // normal, which avoids a division by zero.
    if (normal.length2() > SIMD_EPSILON * SIMD_EPSILON)
        normal.normalize();
    glBegin(GL_TRIANGLES);
    glColor4f(colour.x(), colour.y(), colour.z(), alpha);
    glNormal3d(normal.x(), normal.y(), normal.z());
    vertexAsDouble(a);
    vertexAsDouble(b);
    vertexAsDouble(c);
    glEnd();
}

void GLDebugDrawer::drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB,
                                     btScalar, int, const btVector3& colour) {
    // The line is as long as normalOnB; the distance and life time play no part.
    collect(pointOnB, pointOnB + normalOnB, colour, colour);
}

void GLDebugDrawer::reportErrorWarning(const char* text) {
    // The fixed format prints percent signs in the text as they are, and the flush pushes the
    // message out at once.
    std::printf("%s\n", text);
    std::fflush(stdout);
}

void GLDebugDrawer::draw3dText(const btVector3& location, const char*) {
    glRasterPos3f(location.x(), location.y(), location.z());
}
