/*
 * Sends each line and contact normal to GL at once, in a glBegin/glEnd pair of its own, so lines
 * are drawn in the order of the calls.
 */
#include "tests/support/ReferenceDebugDrawer.h"

#include <GL/gl.h>

#include "render/GlVertex.h"

void ReferenceDebugDrawer::drawLine(const btVector3& from, const btVector3& to,
                                    const btVector3& fromColour, const btVector3& toColour) {
    glBegin(GL_LINES);
    glColor3f(fromColour.x(), fromColour.y(), fromColour.z());
    vertexAsDouble(from);
    glColor3f(toColour.x(), toColour.y(), toColour.z());
    vertexAsDouble(to);
    glEnd();
}

// The line runs from the contact point along the whole of normalOnB; distance and life time have
// no effect on it.
void ReferenceDebugDrawer::drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB,
                                            btScalar, int, const btVector3& colour) {
    glColor4f(colour.x(), colour.y(), colour.z(), 1);
    glBegin(GL_LINES);
    vertexAsDouble(pointOnB);
    vertexAsDouble(pointOnB + normalOnB);
    glEnd();
}
