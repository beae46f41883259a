/*
 * Draws one mesh triangle per call in its own glBegin/glEnd pair and sends no normal, so a lit
 * triangle takes whichever normal is current.
 */
#include "render/GlDrawcallback.h"

#include <GL/gl.h>
#include <LinearMath/btVector3.h>

#include "render/GlVertex.h"

void GlDrawcallback::processTriangle(btVector3* triangle, int, int) {
    if (wireframe) {
        glBegin(GL_LINES);
        glColor3f(1, 0, 0);
        vertexAsDouble(triangle[0]);
        vertexAsDouble(triangle[1]);
        glColor3f(0, 1, 0);
        vertexAsDouble(triangle[2]);
        vertexAsDouble(triangle[1]);
        // Blue stays the current colour after glEnd, so whatever is drawn next must set its own.
        glColor3f(0, 0, 1);
        vertexAsDouble(triangle[2]);
        vertexAsDouble(triangle[0]);
        glEnd();
        return;
    }
    glBegin(GL_TRIANGLES);
    vertexAsDouble(triangle[0]);
    vertexAsDouble(triangle[1]);
    vertexAsDouble(triangle[2]);
    vertexAsDouble(triangle[2]);
    vertexAsDouble(triangle[1]);
    vertexAsDouble(triangle[0]);
    glEnd();
}
