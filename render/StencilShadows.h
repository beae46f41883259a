// The stencil shadows of a frame: the lit pass, the shadow volumes counted in the stencil, and
// the shadowed pixels painted over, unlit and darker.
#pragma once

struct FrameScene;

// Draws the scene with its shadows, by the scene's shadowPasses; expects the camera's matrices to
// be current. Leaves lighting on, the depth test on with GL_LESS, depth and colour writes on, the
// stencil test and face culling off, front face GL_CCW, cull face GL_BACK, both polygon modes
// GL_FILL.
//
// A pixel is shadowed when more volume faces facing the camera than facing away lie in front of
// it. Two passes count them with saturating increments and decrements from 0 and shade where the
// stencil is not 0; one two-sided pass counts them with wrapping from 128 and shades where the
// stencil is above 128, which is the same while the difference stays within 127.
void drawSceneWithShadows(const FrameScene& scene);

// The stencil value the one-pass count starts from; a pixel is shadowed where it ends above it.
constexpr int kShadowStencilBias = 128;

// Sets the stencil to count both faces of what is drawn next in one pass, wrapping: front faces
// add one, back faces take one away. Needs twoSidedStencilOffered(); endTwoSidedCount() turns
// the two-sided stencil off again.
void beginTwoSidedCount();
void endTwoSidedCount();

// Whether the current context offers GL_EXT_stencil_two_side and GL_EXT_stencil_wrap, which the
// one-pass count needs. False without a current context.
bool twoSidedStencilOffered();
