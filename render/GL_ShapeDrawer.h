// GL_ShapeDrawer: collision shapes as lit, checker-textured solids and as shadow volumes.
#pragma once

#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btVector3.h>

#include <array>
#include <cstdint>
#include <map>

#include "render/HullCache.h"
#include "render/ShapeMeshes.h"

class btCollisionShape;
class btConvexShape;

// The texture matrix's scale while shapes are drawn: one repeat of the checker texture covers
// 40 units. The font puts it back after drawing text.
constexpr float kCheckerTextureScale = 0.025f;

// Draws collision shapes as lit, checker-textured solids, and their shadow volumes. The lit
// geometry of boxes, spheres and hulls is built once and sent from arrays; the shadow volumes'
// quads are built into one array per shape and drawn at once.
class GL_ShapeDrawer {
public:
    GL_ShapeDrawer();
    virtual ~GL_ShapeDrawer();

    // m is the column-major shape-to-parent matrix; the world bounds only limit the triangle
    // query of concave shapes.
    virtual void drawShape(const float* m, const btCollisionShape* shape, const btVector3& colour,
                           int debugMode, const btVector3& worldMin, const btVector3& worldMax);
    // The open side walls of the shape's shadow; extrusion is in the shape's own frame.
    virtual void drawShadowVolume(const float* m, const btVector3& extrusion,
                                  const btCollisionShape* shape, const btVector3& worldMin,
                                  const btVector3& worldMax);

    void setTextureEnabled(bool enabled) { textureEnabled = enabled; }
    bool isTextureEnabled() const { return textureEnabled; }

    // Bracket one pass over the scene. Inside a pass the texture, texture-generation and
    // material state is set by the first shape that needs it and kept for the others, and the
    // vertex arrays stay enabled until endPass. Outside a pass every shape sets up the whole
    // state and leaves the arrays disabled. Nothing else may change that state within a pass.
    void beginPass();
    void endPass();

    // The shape's cache, found through its user pointer, built on first use.
    HullCache* hullCacheFor(const btConvexShape* shape);
    static void drawSphereMesh(float radius, int lats, int longs);

    btAlignedObjectArray<HullCache*> hullCaches;
    unsigned int textureHandle = 0;
    bool textureEnabled = false;
    bool textureInitialised = false;

    GL_ShapeDrawer(const GL_ShapeDrawer&) = delete;
    GL_ShapeDrawer& operator=(const GL_ShapeDrawer&) = delete;

private:
    using MeshKey = std::array<std::uint32_t, 3>;
    // Which client arrays are enabled and where they point.
    enum class Arrays { None, Meshes, Silhouettes };

    void setUpTextureAndMaterial(const btVector3& colour);
    void buildCheckerTexture();
    void drawGeometry(const btCollisionShape* shape, const btVector3& colour, int debugMode,
                      const btVector3& worldMin, const btVector3& worldMax);
    void drawSphere(float radius, int lats, int longs);
    ShapeMesh boxMeshFor(const btVector3& halfExtents);
    ShapeMesh hullMeshFor(HullCache& cache);
    void drawMesh(const ShapeMesh& mesh);
    void drawSilhouette(const HullCache& cache, const btVector3& extrusion);
    void useArrays(Arrays arrays, const float* base);
    void leaveArraysUnlessInPass();
    // Every drawn shape leaves the normal (0, 1, 0). Inside a pass it is only sent before
    // something that reads the current normal, and at the end of the pass.
    void normalUp();
    void sendPendingNormal();

    // The lit geometry of every cached shape: per vertex a normal, then a position.
    MeshVertices meshPool;
    // Box and sphere meshes by their dimensions, so a shape that changes size gets a new mesh.
    std::map<MeshKey, ShapeMesh> boxMeshes;
    std::map<MeshKey, ShapeMesh> sphereMeshes;
    // The shadow volumes' quads of the current pass (of the last volume outside a pass).
    btAlignedObjectArray<float> silhouetteQuads;
    bool inPass = false;
    bool passStateSet = false;
    bool normalPending = false;
    Arrays arrays = Arrays::None;
    const float* arraysBase = nullptr;
};
