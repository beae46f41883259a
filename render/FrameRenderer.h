// One frame of the physics world: the GL state, and the scene drawn with or without its stencil
// shadows.
#pragma once

#include "render/ScenePass.h"

// Two opposite directional lights, smooth shading, the depth test and the clear colour.
void initGraphicsState();

// Follows a window size change: the font's resolution, then the viewport.
void resizeFrame(int width, int height);

// The scene: with shadows on, the lit pass, the shadow volumes counted in the stencil and the
// shadowed pixels painted over (StencilShadows.h); with shadows off, the lit pass alone, without
// face culling. Expects the camera's matrices to be current.
void drawScene(const FrameScene& scene);
