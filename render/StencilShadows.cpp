#include "render/StencilShadows.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "render/ScenePass.h"

namespace {

// The two-sided stencil entry point, looked up once a context has answered.
struct TwoSidedStencil {
    bool asked = false;
    PFNGLACTIVESTENCILFACEEXTPROC activeStencilFace = nullptr;
};

bool hasExtension(const char* extensions, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr;
         at = std::strstr(at + length, name)) {
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

const TwoSidedStencil& twoSidedStencil() {
    static TwoSidedStencil found;
    if (!found.asked) {
        const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (extensions == nullptr)
            return found;  // no context yet: ask again next time
        found.asked = true;
        if (hasExtension(extensions, "GL_EXT_stencil_two_side") &&
            hasExtension(extensions, "GL_EXT_stencil_wrap")) {
            found.activeStencilFace = reinterpret_cast<PFNGLACTIVESTENCILFACEEXTPROC>(
                glutGetProcAddress("glActiveStencilFaceEXT"));
        }
    }
    return found;
}

// Texturing and texture generation, switched off while only the stencil is written: the
// rasteriser would sample the texture for every volume fragment although no colour is kept.
struct TexturingState {
    GLboolean enabled[4];
};
const GLenum kTexturingCaps[4] = {GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,
                                  GL_TEXTURE_GEN_R};

TexturingState switchOffTexturing() {
    TexturingState state;
    for (int i = 0; i < 4; ++i) {
        state.enabled[i] = glIsEnabled(kTexturingCaps[i]);
        glDisable(kTexturingCaps[i]);
    }
    return state;
}

void restoreTexturing(const TexturingState& state) {
    for (int i = 0; i < 4; ++i) {
        if (state.enabled[i])
            glEnable(kTexturingCaps[i]);
    }
}

// Where the view's rays start, from the current camera matrices.
btScalar lowestViewHeight() {
    GLfloat projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    return lowestNearPlaneHeight(projection, modelview);
}

// Front faces (counter-clockwise on screen) that pass the depth test add one, back faces take
// one away, each in its own pass; the stencil saturates at 0 and 255.
void countInTwoPasses(const FrameScene& volumes) {
    glFrontFace(GL_CCW);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    drawScenePass(volumes, kShadowVolumePass);
    glFrontFace(GL_CW);
    glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    drawScenePass(volumes, kShadowVolumePass);
}

// Both faces in one pass, unculled, wrapping around from the bias.
void countInOnePass(const FrameScene& volumes) {
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    beginTwoSidedCount();
    drawScenePass(volumes, kShadowVolumePass);
    endTwoSidedCount();
}

}  // namespace

void beginTwoSidedCount() {
    const PFNGLACTIVESTENCILFACEEXTPROC activeStencilFace = twoSidedStencil().activeStencilFace;
    glEnable(GL_STENCIL_TEST_TWO_SIDE_EXT);
    activeStencilFace(GL_BACK);
    glStencilFunc(GL_ALWAYS, 1, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_DECR_WRAP_EXT);
    activeStencilFace(GL_FRONT);
    glStencilFunc(GL_ALWAYS, 1, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR_WRAP_EXT);
}

void endTwoSidedCount() {
    glDisable(GL_STENCIL_TEST_TWO_SIDE_EXT);
}

bool twoSidedStencilOffered() {
    return twoSidedStencil().activeStencilFace != nullptr;
}

void drawSceneWithShadows(const FrameScene& scene) {
    const bool reference = scene.shadowPasses == ShadowPasses::Reference;
    const bool onePass = scene.shadowPasses == ShadowPasses::Fastest && twoSidedStencilOffered();

    glClearStencil(onePass ? kShadowStencilBias : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(0);
    glEnable(GL_CULL_FACE);
    drawScenePass(scene, kLitPass);

    // Count, per pixel, the shadow volumes that lie in front of the visible surface.
    FrameScene volumes = scene;
    if (!reference && scene.cutShadowVolumes)
        volumes.volumeFloors =
            shadowFloorsFor(*scene.world, scene.sunDirection, lowestViewHeight());
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, ~0u);
    TexturingState texturing{};
    if (!reference)
        texturing = switchOffTexturing();
    if (onePass)
        countInOnePass(volumes);
    else
        countInTwoPasses(volumes);
    if (!reference)
        restoreTexturing(texturing);

    glFrontFace(GL_CCW);
    glPolygonMode(GL_FRONT, GL_FILL);
    glPolygonMode(GL_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    // Paint the shadowed pixels over, unlit and darker.
    glDepthFunc(GL_LEQUAL);
    if (onePass)
        glStencilFunc(GL_LESS, kShadowStencilBias, ~0u);
    else
        glStencilFunc(GL_NOTEQUAL, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_LIGHTING);
    drawScenePass(scene, kShadowedPass);

    glEnable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
}
