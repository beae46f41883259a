// The physics library's points sent to GL as vertices.
#pragma once

#include <GL/gl.h>
#include <LinearMath/btVector3.h>

// In single precision, as the point is stored (glVertex3f): the shapes' solids and lines.
inline void vertex(const btVector3& p) {
    glVertex3f(p.x(), p.y(), p.z());
}

// Widened to double (glVertex3d), the same value: the debug drawing and the concave meshes'
// triangles send their points this way.
inline void vertexAsDouble(const btVector3& p) {
    glVertex3d(p.x(), p.y(), p.z());
}
