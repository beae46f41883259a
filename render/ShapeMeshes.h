// The lit geometry of shapes as vertex arrays, built once and sent with array draws. All meshes
// of a drawer share one pool: per vertex a normal and then a position, three floats each. The
// values and their order are those of sending every vertex by itself (the tests' reference
// drawer), so both give the same pixels.
#pragma once

#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btVector3.h>

class btShapeHull;

using MeshVertices = btAlignedObjectArray<float>;
constexpr int kMeshVertexFloats = 6;

// Where one shape's vertices lie in the pool: triangles, or quad strips of stripLength vertices.
struct ShapeMesh {
    int first = 0;
    int count = 0;
    int stripLength = 0;  // 0 for triangles
};

// One solid triangle: the normal of (C - A) x (B - A), normalised, at A, B and C in that order.
void appendTriangle(MeshVertices& pool, const btVector3& a, const btVector3& b, const btVector3& c);

// A box's eight corners by the signs of (x, y, z), for half extents `half`, and its twelve
// triangles as corner indices, in the order their vertices are sent.
void boxCorners(const btVector3& half, btVector3 corners[8]);
extern const int kBoxTriangles[12][3];

// The box's twelve triangles over its eight corners (half extents with the margin).
ShapeMesh appendBoxMesh(MeshVertices& pool, const btVector3& halfExtents);

// The hull's triangles in the order of its index list; none for a hull without triangles.
ShapeMesh appendHullMesh(MeshVertices& pool, const btShapeHull& hull);

// lats + 1 quad strips of 2 (longs + 1) vertices each, the normals equal to the positions.
ShapeMesh appendSphereMesh(MeshVertices& pool, float radius, int lats, int longs);
