// The shadow passes: one two-sided pass, the forced two passes and the reference passes draw the
// same pixels for the same frozen world, and the volumes are cut and drawn untextured.

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <vector>

#include "animation/Animation.h"
#include "ragdoll/RagDoll.h"
#include "render/FrameRenderer.h"
#include "render/GLDebugDrawer.h"
#include "render/GL_ShapeDrawer.h"
#include "render/StencilShadows.h"
#include "tests/window/GlWindow.h"

namespace {

// The GL state and the world-space extrusion of every volume the frame asks for (compounds'
// children, drawn by the drawer itself, are not counted).
struct VolumeCall {
    bool texture2d, textureGen[3], twoSidedStencil, culling;
    btVector3 extrusion;  // in world space
    btVector3 low, high;  // the object's bounds
};

class RecordingDrawer : public GL_ShapeDrawer {
public:
    void drawShadowVolume(const float* m, const btVector3& extrusion, const btCollisionShape* shape,
                          const btVector3& worldMin, const btVector3& worldMax) override {
        if (depth == 0) {
            btTransform placed;
            placed.setFromOpenGLMatrix(m);
            btVector3 low, high;
            shape->getAabb(placed, low, high);
            calls.push_back({glIsEnabled(GL_TEXTURE_2D) == GL_TRUE,
                             {glIsEnabled(GL_TEXTURE_GEN_S) == GL_TRUE,
                              glIsEnabled(GL_TEXTURE_GEN_T) == GL_TRUE,
                              glIsEnabled(GL_TEXTURE_GEN_R) == GL_TRUE},
                             glIsEnabled(GL_STENCIL_TEST_TWO_SIDE_EXT) == GL_TRUE,
                             glIsEnabled(GL_CULL_FACE) == GL_TRUE,
                             placed.getBasis() * extrusion,
                             low,
                             high});
        }
        ++depth;
        GL_ShapeDrawer::drawShadowVolume(m, extrusion, shape, worldMin, worldMax);
        --depth;
    }
    std::vector<VolumeCall> calls;

private:
    int depth = 0;
};

struct Camera {
    const char* what;
    btVector3 target;
    float azimuth, elevation, distance;
    int orthographic;
    bool showsShadows;
};

// Looking down on the figures, low along the ground, at the stairs and the bench, from beyond
// the ground's edges (its sides in view: the lit ones, and the ones in its own shadow),
// orthographic, from inside the ground box (which then hides nothing: all its faces face away),
// and from under the ground, below every body, where the volumes keep their full length.
const Camera kCameras[] = {
    {"high above the figures", {0, 0, 10}, 30, 60, 40, 0, true},
    {"low along the ground", {0, 2, 10}, 200, 3, 30, 0, true},
    {"at the stairs", {20, 6, 42}, 135, 30, 35, 0, true},
    {"at the bench", {-20, 2, 20}, 250, 15, 18, 0, true},
    {"beyond the ground's lit edge", {0, 0, 0}, 0, 4, 240, 0, false},
    {"beyond the ground's shadowed corner", {0, 0, 0}, 225, 3, 300, 0, true},
    {"orthographic", {0, 5, 10}, 0, 20, 25, 1, true},
    {"inside the ground box", {0, -6, 10}, 160, 12, 22, 0, false},
    {"under the ground", {0, 0, 10}, 20, -25, 90, 0, false},
};

// What the three ways of counting drew from one camera, beside the reference.
struct Comparison {
    int twoPassPixels = 0, onePassPixels = 0;  // differing from the reference's
    int darkened = 0;                          // pixels the shadows darken
    int covered = 0;                           // pixels that show a body
    int countMismatches = 0;   // covered pixels where the passes' counts disagree exactly
    int shadowMismatches = 0;  // covered pixels where they disagree on whether there is shadow
    int awayFromBias = 0;      // covered pixels where the one pass's count is not near 128
};

// The frozen world: the scene's figure and three more, walking, jumping and doing gym, shots at
// the stairs, the bench and the figures, stepped until they have landed, then never stepped.
class ShadowPath : public ::testing::Test {
protected:
    void SetUp() override {
        sceneDebugDrawer.setDebugMode(0);
        delete scene.stage.shapeDrawer;  // nothing has been drawn with it
        drawer = new RecordingDrawer();
        drawer->setTextureEnabled(true);
        scene.stage.shapeDrawer = drawer;
        scene.stage.debugKeys().setDebugMode(btIDebugDraw::DBG_NoHelpText);

        while (scene.stage.ragdolls.size() < 4) {
            scene.stage.advanceWorld(RagdollStage::kMaxFrameMicros * 30);
            for (int i = 0; i < 30; ++i)
                scene.stage.advanceWorld(RagdollStage::kMaxFrameMicros);
            scene.stage.spawnRagdoll();
        }
        Animation* animations[] = {Walk, Jump, Gym, Walk};
        for (int i = 0; i < 4; ++i)
            scene.stage.ragdolls[i]->play(animations[i]);
        scene.lookDownAt(0, 10, 30);
        scene.stage.placeCamera();
        for (const btVector3& at : {btVector3(20, 8, 38), btVector3(-20, 3, 20),
                                    btVector3(0, 5, 12), btVector3(16, 14, 45)})
            scene.stage.fireBox(at);
        for (int i = 0; i < 100; ++i)
            scene.stage.advanceWorld(RagdollStage::kMaxFrameMicros);
    }

    void view(const Camera& camera) {
        scene.stage.camera().setCameraTarget(camera.target);
        scene.stage.camera().setAzimuth(camera.azimuth);
        scene.stage.camera().setElevation(camera.elevation);
        scene.stage.camera().setViewDistance(camera.distance);
        scene.stage.camera().setOrthographic(camera.orthographic);
        // The lights are placed under the previous frame's view: one frame to settle them.
        scene.frame();
    }

    struct Frame {
        Picture picture;
        std::vector<GLubyte> stencil;
        std::vector<GLfloat> depth;
    };
    Frame frame(ShadowPasses passes, bool shadows = true) {
        scene.stage.shadowPasses = passes;
        scene.stage.shadowsEnabled = shadows;
        drawer->calls.clear();
        Frame out;
        out.picture = scene.frame();
        out.stencil.resize(size_t(gl_window::kWidth) * gl_window::kHeight);
        out.depth.resize(out.stencil.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, gl_window::kWidth, gl_window::kHeight, GL_STENCIL_INDEX,
                     GL_UNSIGNED_BYTE, out.stencil.data());
        glReadPixels(0, 0, gl_window::kWidth, gl_window::kHeight, GL_DEPTH_COMPONENT, GL_FLOAT,
                     out.depth.data());
        return out;
    }

    int objectCount() const { return scene.world()->getNumCollisionObjects(); }
    Comparison compare(const Camera& camera);

    SceneInWindow scene;
    RecordingDrawer* drawer = nullptr;
};

int differingPixels(const Picture& a, const Picture& b) {
    int n = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        n += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
    return n;
}

int darkenedPixels(const Picture& shadowed, const Picture& plain) {
    int n = 0;
    for (size_t i = 0; i + 2 < shadowed.rgb.size(); i += 3) {
        const int a = shadowed.rgb[i] + shadowed.rgb[i + 1] + shadowed.rgb[i + 2];
        const int b = plain.rgb[i] + plain.rgb[i + 1] + plain.rgb[i + 2];
        n += a * 2 < b;
    }
    return n;
}

Comparison ShadowPath::compare(const Camera& camera) {
    view(camera);
    const Frame reference = frame(ShadowPasses::Reference);
    const Frame twoPasses = frame(ShadowPasses::TwoPasses);
    const Frame onePass = frame(ShadowPasses::Fastest);
    const Frame plain = frame(ShadowPasses::Fastest, false);
    Comparison out;
    out.twoPassPixels = differingPixels(reference.picture, twoPasses.picture);
    out.onePassPixels = differingPixels(reference.picture, onePass.picture);
    out.darkened = darkenedPixels(reference.picture, plain.picture);
    // The one pass counts from 128, the others from 0.
    for (size_t i = 0; i < reference.depth.size(); ++i) {
        if (!(reference.depth[i] < 1))
            continue;
        ++out.covered;
        const int one = onePass.stencil[i];
        const int two = twoPasses.stencil[i];
        const int full = reference.stencil[i];
        out.countMismatches += two != full || std::max(one - 128, 0) != two;
        out.shadowMismatches += (two != 0) != (full != 0) || (one > 128) != (two != 0);
        out.awayFromBias += one < 64 || one > 192;
    }
    return out;
}

TEST_F(ShadowPath, UncutEveryPathDrawsTheReferencePixelsAndCountsFromEveryCamera) {
    ASSERT_TRUE(twoSidedStencilOffered()) << "llvmpipe's compatibility context offers it";
    scene.stage.cutShadowVolumes = false;
    for (const Camera& camera : kCameras) {
        SCOPED_TRACE(camera.what);
        const Comparison c = compare(camera);
        EXPECT_EQ(c.twoPassPixels, 0);
        EXPECT_EQ(c.onePassPixels, 0);
        if (camera.showsShadows) {
            EXPECT_GT(c.darkened, 500) << "the view shows shadows";
        }
        EXPECT_GT(c.covered, 10000);
        EXPECT_EQ(c.countMismatches, 0) << "of " << c.covered << " pixels";
        EXPECT_EQ(c.awayFromBias, 0) << "the one pass counts from 128";
    }
}

// Cut short, the volumes count the same along every view ray, but a pixel where a volume's face
// and a surface tie in depth (on a caster's outline) may round the other way: the shortened
// face's depths are interpolated from other far corners. Over these nine views that leaves two
// pixels of 2.7 million; a cut that reached too short would darken or lighten whole stretches.
TEST_F(ShadowPath, CutTheVolumesChangeNoPixelButAtADepthTie) {
    ASSERT_TRUE(twoSidedStencilOffered());
    int pixels = 0, shadowMismatches = 0;
    for (const Camera& camera : kCameras) {
        SCOPED_TRACE(camera.what);
        const Comparison c = compare(camera);
        EXPECT_EQ(c.twoPassPixels, c.onePassPixels) << "the same volumes, counted either way";
        pixels += c.twoPassPixels;
        shadowMismatches += c.shadowMismatches;
        EXPECT_EQ(c.awayFromBias, 0) << "the one pass counts from 128";
    }
    EXPECT_LE(pixels, 8);
    EXPECT_LE(shadowMismatches, 8);
}

TEST_F(ShadowPath, TheVolumesAreCutJustBelowWhatTheyCanShadowAndDrawnUntextured) {
    ASSERT_TRUE(twoSidedStencilOffered());
    const btVector3 sun = scene.stage.sunDirection;
    struct Case {
        const char* what;
        ShadowPasses passes;
        int callsPerObject;
        bool twoSided;
    };
    const Case cases[] = {{"one pass", ShadowPasses::Fastest, 1, true},
                          {"two passes", ShadowPasses::TwoPasses, 2, false},
                          {"reference", ShadowPasses::Reference, 2, false}};
    const Camera& high = kCameras[0];
    const Camera& inside = kCameras[7];
    const Camera& under = kCameras[8];
    for (const Camera* camera : {&high, &inside, &under}) {
        view(*camera);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(camera->what) + ", " + c.what);
            frame(c.passes);
            const std::vector<VolumeCall> calls = drawer->calls;
            ASSERT_EQ(int(calls.size()), c.callsPerObject * objectCount());
            // The ground box, the lowest body, reaches from y = -20 to 0 within +-200.
            btScalar lowest = calls[0].low.y();
            for (const VolumeCall& call : calls)
                lowest = std::min(lowest, call.low.y());
            EXPECT_NEAR(lowest, -20, 0.1) << "the ground box is the lowest body";
            const btScalar groundTop = 0, groundBottom = -20, groundSide = 200;

            const bool reference = c.passes == ShadowPasses::Reference;
            const bool cut = !reference && camera != &under;
            // From inside the ground box nothing may end inside it.
            const bool groundHides = cut && camera == &high;
            int failures = 0, insideGround = 0;
            for (const VolumeCall& call : calls) {
                // The lit pass leaves texturing on; the reference draws its volumes under it.
                failures += call.texture2d != reference;
                for (bool generated : call.textureGen)
                    failures += generated != reference;
                failures += call.twoSidedStencil != c.twoSided;
                failures += call.culling == c.twoSided;
                if (cut) {
                    // Along the sun, the object's top ending below every body, or inside the
                    // ground for an object above it whose shadow, down to the ground's bottom,
                    // stays within the ground's sides; but not far below either.
                    failures += call.extrusion.cross(sun).length() > 1e-3f * sun.length2();
                    failures += !(call.extrusion.dot(sun) > 0);
                    const btScalar end = call.high.y() + call.extrusion.y();
                    const btVector3 sweep = sun * ((call.high.y() - groundBottom) / -sun.y());
                    bool staysInside = call.low.y() > groundTop - 0.5f;
                    for (int axis : {0, 2}) {
                        for (const btVector3& corner : {call.low, call.high}) {
                            for (const btVector3& at : {corner, corner + sweep})
                                staysInside = staysInside && std::fabs(at[axis]) < groundSide;
                        }
                    }
                    if (groundHides && staysInside && end < groundTop && end > groundTop - 3) {
                        ++insideGround;
                    } else {
                        failures += !(end < lowest && end > lowest - 3);
                    }
                } else {
                    failures += (call.extrusion - sun).length() > 1e-3f * sun.length();
                }
            }
            if (groundHides) {
                EXPECT_GT(insideGround, 11 * 4) << "the figures' volumes end inside the ground";
            }
            EXPECT_EQ(failures, 0);
        }
    }
}

// What the one pass changes beyond the documented state is put back: a later frame's stencil
// calls reach the front faces' state, the stencil clears to 0 again, and texturing is left as
// the reference passes leave it.
TEST_F(ShadowPath, TheOnePassLeavesNoStencilOrTextureStateBehind) {
    ASSERT_TRUE(twoSidedStencilOffered());
    view(kCameras[0]);
    const GLenum texturing[] = {GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,
                                GL_TEXTURE_GEN_R};
    frame(ShadowPasses::Reference);
    std::vector<GLboolean> asReference;
    for (GLenum cap : texturing)
        asReference.push_back(glIsEnabled(cap));
    frame(ShadowPasses::Fastest);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST_TWO_SIDE_EXT));
    GLint value = -1;
    glGetIntegerv(GL_ACTIVE_STENCIL_FACE_EXT, &value);
    EXPECT_EQ(value, GL_FRONT);
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &value);
    EXPECT_EQ(value, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(glIsEnabled(texturing[i]), asReference[i]) << "texturing cap " << i;
}

}  // namespace
