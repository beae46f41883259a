// What a frame draws, and one pass over it: the lit shapes, the shadow volumes or the shadowed
// shapes of every collision object.
#pragma once

#include <LinearMath/btVector3.h>

#include "render/ShadowVolumeReach.h"

class btCollisionWorld;
class GL_ShapeDrawer;

// How the shadow volumes are counted in the stencil.
enum class ShadowPasses {
    // Both faces in one pass where the context offers two-sided stencil with wrapping, the
    // stencil biased to 128; two passes elsewhere. Untextured, the volumes cut short.
    Fastest,
    // Front faces, then back faces, in two passes. Untextured, the volumes cut short.
    TwoPasses,
    // The plainest passes, kept to check the others against: two passes, the volumes
    // at the full length of the sun direction, drawn under the texture state of the lit pass.
    Reference,
};

// What a frame draws; the application fills it from its own state every frame.
struct FrameScene {
    btCollisionWorld* world = nullptr;  // its collision objects, in index order
    GL_ShapeDrawer* shapeDrawer = nullptr;
    // The physics library's debug-draw bits: DBG_DrawWireframe leaves out every solid; the lit
    // pass hands the whole value to the shape drawer.
    int debugMode = 0;
    bool shadowsEnabled = false;
    btVector3 sunDirection{0, 0, 0};  // the world direction the shadow volumes are extruded along
    ShadowPasses shadowPasses = ShadowPasses::Fastest;
    // Whether Fastest and TwoPasses cut the volumes short where no view ray that matters reaches
    // (see ShadowVolumeReach.h). Uncut, all three ways of counting give the
    // same pixels bit for bit; cut, a pixel where a volume's face and a surface tie in depth
    // (along a caster's outline) can round the other way, since the shortened face's depths are
    // interpolated from other far corners.
    bool cutShadowVolumes = true;
    // Where the shadow volume pass lets the volumes end (never beyond the sun direction's
    // length); the default keeps them at full length. drawScene sets it for its own pass.
    ShadowFloors volumeFloors;
};

// The passes of drawScenePass.
enum ScenePass { kLitPass = 0, kShadowVolumePass = 1, kShadowedPass = 2 };

// One pass over the world's collision objects: lit shapes (0), shadow volumes (1) or the
// darkened shapes of the shadowed pixels (2); any other pass draws nothing.
void drawScenePass(const FrameScene& scene, int pass);
