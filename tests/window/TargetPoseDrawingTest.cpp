// The target pose drawn over the scene in a real window: its lines where the wire projects, hidden
// by the scene in front of them, and nothing at all while the stage's field is off.

#include <gtest/gtest.h>

#include <cstdlib>

#include "animation/Animation.h"
#include "ragdoll/RagDoll.h"
#include "render/GLDebugDrawer.h"
#include "scene/TargetPose.h"
#include "tests/window/GlWindow.h"

namespace {

// The lines' colour (1, 0.5, 0) as 8-bit pixels; nothing else in the scene is orange.
bool isLineColour(const Picture::Colour& c) {
    return c.r >= 250 && std::abs(c.g - 128) <= 2 && c.b <= 3;
}

int countLinePixels(const Picture& frame) {
    int count = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            count += isLineColour(frame.at(x, y));
    return count;
}

// Where a world point shows in the last frame, in pixels from the top-left corner.
btVector3 project(const btVector3& p) {
    const btVector3 window = gl_window::projected(p);
    return btVector3(window.x(), gl_window::kHeight - window.y(), 0);
}

// The distance in pixels from (x, y) to the nearest projected segment of the wire.
float pixelsFromWire(const std::vector<std::pair<btVector3, btVector3>>& segments, int x, int y) {
    const btVector3 p(x + 0.5f, y + 0.5f, 0);
    float nearest = 1e9f;
    for (const auto& [a, b] : segments) {
        const btVector3 ab = b - a;
        const float t = btClamped((p - a).dot(ab) / btMax(ab.length2(), 1e-6f), 0.f, 1.f);
        nearest = btMin(nearest, p.distance(a + ab * t));
    }
    return nearest;
}

// The program's stage with the camera where the test puts it, and optionally without the target
// pose's drawing at all, as the framework draws a frame.
struct StageUnderTest : FixedCameraStage {
    void drawOverScene() override {
        if (withTargetPose)
            FixedCameraStage::drawOverScene();
        else
            DemoApplication::drawOverScene();
    }
    bool withTargetPose = true;
};

class TargetPoseDrawing : public ::testing::Test {
protected:
    TargetPoseDrawing() {
        gl_window::open();
        sceneDebugDrawer.setDebugMode(0);
        stage.setupPhysics();
        stage.initGraphics();
        stage.onReshape(gl_window::kWidth, gl_window::kHeight);
        for (int i = 0; i < 2 * 60; ++i)
            stage.advanceWorld(RagdollStage::kMaxFrameMicros);
        // From the figure's left, a little above its pelvis.
        stage.camera().setCameraTarget(figure().bodies[Pelvis]->getWorldTransform().getOrigin());
        stage.camera().setAzimuth(90);
        stage.camera().setElevation(10);
        stage.camera().setViewDistance(18);
        stage.debugKeys().setDebugMode(btIDebugDraw::DBG_NoHelpText);
    }
    RagDoll& figure() { return *stage.activeFigure(); }
    Picture frame() { return gl_window::drawnFrame(stage); }

    StageUnderTest stage;
};

// SitDown just started: the wire sits while the bodies still stand. With the solids left out,
// every line shows, and nothing else is orange.
TEST_F(TargetPoseDrawing, TheLinesShowWhereTheWireProjects) {
    stage.playAnimation(SitDown);
    ASSERT_TRUE(figure().playing);
    stage.debugKeys().setDebugMode(btIDebugDraw::DBG_NoHelpText | btIDebugDraw::DBG_DrawWireframe);
    EXPECT_EQ(countLinePixels(frame()), 0) << "the field is off";
    stage.showTargetPose = true;
    const Picture drawn = frame();

    std::vector<std::pair<btVector3, btVector3>> segments;
    for (const WireSegment& segment : targetPoseWire(figure()))
        segments.emplace_back(project(segment.from), project(segment.to));
    int samples = 0, shown = 0;
    for (const auto& [a, b] : segments) {
        for (int i = 1; i < 10; ++i) {
            const btVector3 p = a.lerp(b, i / 10.f);
            bool found = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    found = found || isLineColour(drawn.at(int(p.x()) + dx, int(p.y()) + dy));
            ++samples;
            shown += found;
        }
    }
    EXPECT_EQ(shown, samples) << "points along the wire's segments with a line pixel beside them";
    int stray = 0, lines = 0;
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            if (!isLineColour(drawn.at(x, y)))
                continue;
            ++lines;
            stray += pixelsFromWire(segments, x, y) > 2;
        }
    }
    EXPECT_GT(lines, 200);
    EXPECT_EQ(stray, 0) << "line pixels away from the wire";
}

// Standing still, the wire lies inside the capsules: the solid scene hides it, depth-tested.
TEST_F(TargetPoseDrawing, TheSceneInFrontHidesTheLines) {
    stage.showTargetPose = true;
    stage.debugKeys().setDebugMode(btIDebugDraw::DBG_NoHelpText | btIDebugDraw::DBG_DrawWireframe);
    const int alone = countLinePixels(frame());
    stage.debugKeys().setDebugMode(btIDebugDraw::DBG_NoHelpText);
    const int behindBodies = countLinePixels(frame());
    EXPECT_GT(alone, 200);
    EXPECT_LT(behindBodies, alone / 20);
}

// Off, the stage draws the frame as the framework does without the target pose, byte for byte,
// with the text and the shadows on; a frame drawn with it on leaves nothing behind.
TEST_F(TargetPoseDrawing, OffTheFrameIsTheFrameWithoutIt) {
    stage.debugKeys().setDebugMode(0);
    stage.playAnimation(SitDown);
    frame();  // the lights are placed under the previous frame's view
    stage.withTargetPose = false;
    const Picture without = frame();
    stage.withTargetPose = true;
    const Picture off = frame();
    EXPECT_TRUE(off.rgb == without.rgb);
    stage.showTargetPose = true;
    EXPECT_FALSE(frame().rgb == without.rgb);
    stage.showTargetPose = false;
    EXPECT_TRUE(frame().rgb == without.rgb);
}

}  // namespace
