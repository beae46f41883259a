#include "render/GlDrawcallback.h"

#include <GL/gl.h>
#include <LinearMath/btVector3.h>

namespace {
void vertex(const btVector3& p) {
    glVertex3d(p.x(), p.y(), p.z());
}
}  // namespace

void GlDrawcallback::processTriangle(btVector3* triangle, int, int) {
    if (wireframe) {
        glBegin(GL_LINES);
        glColor3f(1, 0, 0);
        vertex(triangle[0]);
        vertex(triangle[1]);
        glColor3f(0, 1, 0);
        vertex(triangle[2]);
        vertex(triangle[1]);
        glColor3f(0, 0, 1);
        vertex(triangle[2]);
        vertex(triangle[0]);
        glEnd();
        return;
    }
    glBegin(GL_TRIANGLES);
    vertex(triangle[0]);
    vertex(triangle[1]);
    vertex(triangle[2]);
    vertex(triangle[2]);
    vertex(triangle[1]);
    vertex(triangle[0]);
    glEnd();
}
