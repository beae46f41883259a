// The program draws its shapes from cached vertex arrays and its debug lines in batches; the
// picture must be the one that sending every vertex by itself (immediate mode, the reference
// drawers of tests/support) gives, to the last byte.

#include <BulletCollision/CollisionShapes/btMultiSphereShape.h>
#include <BulletCollision/CollisionShapes/btUniformScalingShape.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "animation/Animation.h"
#include "ragdoll/RagDoll.h"
#include "render/FrameRenderer.h"
#include "render/GLDebugDrawer.h"
#include "render/GL_ShapeDrawer.h"
#include "tests/support/ReferenceDebugDrawer.h"
#include "tests/support/ReferenceShapeDrawer.h"
#include "tests/window/GlWindow.h"

namespace {

constexpr int kWireframe = btIDebugDraw::DBG_DrawWireframe;
constexpr int kJointLines =
    btIDebugDraw::DBG_DrawConstraints | btIDebugDraw::DBG_DrawConstraintLimits;
const btMatrix3x3 kUnturned = btMatrix3x3::getIdentity();

struct Difference {
    int bytes = 0;
    int firstX = -1, firstY = -1;
};

Difference compare(const Picture& a, const Picture& b) {
    Difference d;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        if (a.rgb[i] == b.rgb[i])
            continue;
        if (d.bytes++ == 0) {
            d.firstX = int(i / 3) % a.width;
            d.firstY = int(i / 3) / a.width;
        }
    }
    return d;
}

int differingBytes(const Picture& a, const Picture& b) {
    return compare(a, b).bytes;
}

// The bytes that differ from the clear colour (0.7, 0.7, 0.7): what was drawn.
int notClear(const Picture& picture) {
    int count = 0;
    for (unsigned char byte : picture.rgb)
        count += std::abs(int(byte) - 179) > 1;
    return count;
}

// The program's scene, frozen in a busy moment: four figures in different animations (walking,
// jumping, at the gym, climbing), shot boxes in flight and on the ground, the stairs and the
// bench, and a few other kinds of shape, seen from two views.
class CachedGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        RagdollStage& stage = scene.stage;
        setDebugMode(0);
        Animation* const animations[] = {Walk, Jump, Gym, ClimbStairs};
        for (int k = 0; k < 4; ++k) {
            if (k > 0)
                stage.spawnRagdoll();
            stage.playAnimation(animations[k]);
            for (int i = 0; i < 30; ++i)
                stage.advanceWorld(RagdollStage::kMaxFrameMicros);
        }
        // Shapes the program itself does not make, beside the figures: a sphere, two spheres in
        // one shape and a scaled capsule.
        stage.createRigidBody(0, btTransform(kUnturned, btVector3(-5, 1.5f, 13)),
                              new btSphereShape(1.5f));
        const btVector3 centres[2] = {{0, 0, 0}, {1.5f, 1, 0}};
        const btScalar radii[2] = {1, 0.6f};
        stage.createRigidBody(0, btTransform(kUnturned, btVector3(-9, 1, 11)),
                              new btMultiSphereShape(centres, radii, 2));
        stage.createRigidBody(0, btTransform(kUnturned, btVector3(-3, 2, 6)),
                              new btUniformScalingShape(new btCapsuleShape(0.5f, 1), 1.5f));
        lookAtTheScene();
        stage.placeCamera();
        const btVector3 targets[] = {{0, 0, 10}, {-20, 2, 20}, {20, 5, 30}, {5, 0, 0}};
        for (const btVector3& target : targets) {
            stage.fireBox(target);
            for (int i = 0; i < 8; ++i)
                stage.advanceWorld(RagdollStage::kMaxFrameMicros);
        }
        // Paused, as with 'i': nothing moves. The profiler's timings of the debug drawing change
        // from frame to frame, so the overlay is hidden, as with 'h'.
        stage.idle = true;
        stage.debugKeys().turnOn(btIDebugDraw::DBG_NoHelpText);
        ASSERT_EQ(stage.ragdolls.size(), 4);
    }

    // The whole scene from above the spawn point, then close to the figures.
    void lookAtTheScene() {
        scene.stage.camera().setCameraTarget(btVector3(0, 4, 22));
        scene.stage.camera().setViewDistance(45);
        scene.stage.camera().setElevation(30);
        scene.stage.camera().setAzimuth(20);
    }
    void lookAtTheFigures() {
        btVector3 centre(0, 0, 0);
        for (int i = 0; i < scene.stage.ragdolls.size(); ++i)
            centre += scene.stage.ragdolls[i]->bodies[Pelvis]->getWorldTransform().getOrigin();
        scene.stage.camera().setCameraTarget(centre / btScalar(scene.stage.ragdolls.size()));
        scene.stage.camera().setViewDistance(18);
        scene.stage.camera().setElevation(35);
        scene.stage.camera().setAzimuth(20);
    }

    // The program's drawers, or the reference drawers in their place.
    void drawImmediately(bool immediate) {
        scene.stage.shapeDrawer = immediate ? &referenceShapes : programShapes;
        scene.world()->setDebugDrawer(immediate ? &referenceLines : &sceneDebugDrawer);
    }
    void setDebugMode(int mode) {
        sceneDebugDrawer.setDebugMode(mode);
        referenceLines.setDebugMode(mode);
    }
    void setTextureEnabled(bool enabled) {
        programShapes->setTextureEnabled(enabled);
        referenceShapes.setTextureEnabled(enabled);
    }

    // The frame the paused program shows; the frame before places the lights under this view.
    Picture frame(bool immediate) {
        drawImmediately(immediate);
        scene.frame();
        const Picture picture = scene.frame();
        drawImmediately(false);
        return picture;
    }

    SceneInWindow scene;
    GL_ShapeDrawer* const programShapes = scene.stage.shapeDrawer;
    ReferenceShapeDrawer referenceShapes{*programShapes};
    ReferenceDebugDrawer referenceLines;
};

TEST_F(CachedGeometry, EveryPixelIsTheOneImmediateModeDraws) {
    struct Case {
        const char* what;
        bool shadows;
        int debugMode;  // beside the scene's own bits, as an ASCII key hands them to the drawer
        bool textured;
        ShadowPasses passes;
    };
    const ShadowPasses fastest = ShadowPasses::Fastest;
    const Case cases[] = {
        {"shadows, the joints' lines", true, kJointLines, true, fastest},
        {"no shadows, the joints' lines", false, kJointLines, true, fastest},
        {"shadows, no debug lines", true, 0, true, fastest},
        {"wireframe, shadows on", true, kJointLines | kWireframe, true, fastest},
        {"wireframe, shadows off", false, kJointLines | kWireframe, true, fastest},
        {"untextured, shadows", true, kJointLines, false, fastest},
        {"wireframe, no joints' lines", true, kWireframe, true, fastest},
        {"shadows counted in two passes", true, kJointLines, true, ShadowPasses::TwoPasses},
        {"the reference shadow passes", true, kJointLines, true, ShadowPasses::Reference},
    };
    constexpr int kCases = sizeof cases / sizeof cases[0];
    const int sceneBits = scene.stage.debugKeys().getDebugMode() & ~kJointLines;
    for (int view = 0; view < 2; ++view) {
        if (view == 0) {
            lookAtTheScene();
        } else {
            lookAtTheFigures();
        }
        Picture pictures[kCases];
        for (int c = 0; c < kCases; ++c) {
            const Case& test = cases[c];
            SCOPED_TRACE(std::string(test.what) + (view == 0 ? ", the whole scene" : ", close"));
            scene.stage.shadowsEnabled = test.shadows;
            scene.stage.shadowPasses = test.passes;
            scene.stage.debugKeys().setDebugMode(sceneBits | test.debugMode);
            setDebugMode(scene.stage.debugKeys().getDebugMode());
            setTextureEnabled(test.textured);

            const Picture cached = frame(false);
            const Picture immediate = frame(true);
            const Difference d = compare(cached, immediate);
            EXPECT_EQ(d.bytes, 0) << "first at (" << d.firstX << ", " << d.firstY << ")";
            // And once more from the cache, after immediate mode has left its state.
            EXPECT_EQ(differingBytes(frame(false), cached), 0);
            // The arrays are the drawers' own business: none is left enabled.
            for (const GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY})
                EXPECT_FALSE(glIsEnabled(array)) << std::hex << array;
            pictures[c] = cached;
        }
        // Each feature shows in the picture, so the comparisons above saw it drawn.
        EXPECT_GT(differingBytes(pictures[0], pictures[1]), 3000) << "the shadows";
        EXPECT_GT(differingBytes(pictures[0], pictures[3]), 30000) << "the solids";
        EXPECT_GT(differingBytes(pictures[0], pictures[5]), 30000) << "the texture";
        EXPECT_GT(differingBytes(pictures[3], pictures[6]), 300) << "the joints' lines";
        EXPECT_GT(notClear(pictures[6]), 3000) << "the shapes' wireframes";
    }
}

// A box's lit mesh follows the box's size; its shadow keeps the first hull, as it always did.
TEST_F(CachedGeometry, AShotBoxThatChangesSizeIsDrawnAtItsNewSize) {
    lookAtTheScene();
    scene.stage.shadowsEnabled = false;
    const Picture before = frame(false);
    scene.stage.grabber().getShotShape()->setLocalScaling(btVector3(1, 2, 3));
    const Picture cached = frame(false);
    EXPECT_GT(differingBytes(cached, before), 100) << "the boxes have grown";
    const Difference d = compare(cached, frame(true));
    EXPECT_EQ(d.bytes, 0) << "first at (" << d.firstX << ", " << d.firstY << ")";
}

}  // namespace
