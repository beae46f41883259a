// ReferenceShapeDrawer: the shapes sent to GL one vertex at a time, to check the program's drawer
// against.
#pragma once

#include <LinearMath/btVector3.h>

#include "render/GL_ShapeDrawer.h"

class btCollisionShape;

// Draws what GL_ShapeDrawer draws, the same values in the same order, but every vertex by itself
// (immediate mode) and every shape with the whole texture, texture-generation and material state
// of its own, whether in a pass or not. The shapes' hulls are those of the drawer it is checked
// against, so that both draw the same hull. Shapes made of other shapes (compounds, uniform
// scaling), custom convex outlines and fast-wireframe boxes are walked and drawn by
// GL_ShapeDrawer itself, which hands each part back here.
class ReferenceShapeDrawer : public GL_ShapeDrawer {
public:
    // Textured as `checked` is.
    explicit ReferenceShapeDrawer(GL_ShapeDrawer& checked) : hullsOf(checked) {
        setTextureEnabled(checked.isTextureEnabled());
    }

    void drawShape(const float* m, const btCollisionShape* shape, const btVector3& colour,
                   int debugMode, const btVector3& worldMin, const btVector3& worldMax) override;
    void drawShadowVolume(const float* m, const btVector3& extrusion, const btCollisionShape* shape,
                          const btVector3& worldMin, const btVector3& worldMax) override;

private:
    void setUpTextureAndMaterial(const btVector3& colour);
    void buildCheckerTexture();
    void drawGeometry(const btCollisionShape* shape, const btVector3& colour, int debugMode,
                      const btVector3& worldMin, const btVector3& worldMax);

    GL_ShapeDrawer& hullsOf;
};
