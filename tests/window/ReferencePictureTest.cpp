// The whole picture: frames of the frozen start scene, from the program's own camera, against
// the reference pictures in tests/reference/, to the last byte. The other picture tests compare
// one path of the program with another; these see what every path shares (lights, materials,
// textures and their filtering, the shadow colour, the debug lines). scripts/reference-pictures
// makes the pictures again when a change of the picture is meant.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "render/GLDebugDrawer.h"
#include "scene/RagdollStage.h"
#include "tests/window/GlWindow.h"

namespace {

const std::string kFolder = std::string(JOINT6DOF_SOURCE_DIR) + "/tests/reference/";

struct View {
    const char* name;  // the picture is tests/reference/NAME.png
    float viewDistance;
    float yaw;  // the camera's yaw about the figure (the program starts at 180)
    bool shadows;
    int debugMode;  // btIDebugDraw modes; the text overlay (its timings vary) is always off
};

constexpr int kNoText = btIDebugDraw::DBG_NoHelpText;
const View kViews[] = {
    {"start", 10, 180, true, kNoText},
    {"debug-drawing", 10, 180, true,
     kNoText | btIDebugDraw::DBG_DrawAabb | btIDebugDraw::DBG_DrawConstraints |
         btIDebugDraw::DBG_DrawConstraintLimits},
    {"shadows-on", 14, 0, true, kNoText},
    {"shadows-off", 14, 0, false, kNoText},
    {"wireframe", 10, 180, true, kNoText | btIDebugDraw::DBG_DrawWireframe},
    {"near", 2.5f, 180, true, kNoText},
    {"far", 60, 180, true, kNoText},
};

// The program's scene as it starts, in a real window, never stepped.
struct StartScene {
    StartScene() {
        gl_window::open();
        stage.setupPhysics();
        stage.setViewDistance(10);
        stage.initGraphics();
        stage.onReshape(gl_window::kWidth, gl_window::kHeight);
    }
    Picture frame(const View& view) {
        stage.shadowsEnabled = view.shadows;
        stage.setViewDistance(view.viewDistance);
        stage.yawOffset = view.yaw;
        stage.debugKeys().setDebugMode(view.debugMode);
        stage.debugKeys().copyDebugModeToDrawer(stage.dynamicsWorld);
        return gl_window::drawnFrame(stage);
    }
    RagdollStage stage;
};

struct Difference {
    int pixels = 0;
    int firstX = -1, firstY = -1;
};

Difference compare(const Picture& a, const Picture& b) {
    Difference d;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const Picture::Colour p = a.at(x, y), q = b.at(x, y);
            if (p.r == q.r && p.g == q.g && p.b == q.b)
                continue;
            if (d.pixels++ == 0) {
                d.firstX = x;
                d.firstY = y;
            }
        }
    }
    return d;
}

TEST(ReferencePicture, TheFrozenStartSceneLooksAsItsReferencePictures) {
    // JOINT6DOF_WRITE_REFERENCES=1 (scripts/reference-pictures) writes the pictures instead.
    const char* write = std::getenv("JOINT6DOF_WRITE_REFERENCES");
    const bool writing = write != nullptr && std::string(write) == "1";
    for (const View& view : kViews) {
        SCOPED_TRACE(view.name);
        StartScene scene;
        const Picture frame = scene.frame(view);
        const std::string path = kFolder + view.name + ".png";
        if (writing) {
            ASSERT_TRUE(writePng(frame, path)) << path;
            continue;
        }
        const Picture reference = readPng(path);
        ASSERT_FALSE(reference.empty()) << "no reference picture " << path;
        ASSERT_EQ(reference.width, frame.width);
        ASSERT_EQ(reference.height, frame.height);
        const Difference d = compare(frame, reference);
        if (d.pixels > 0) {
            const std::string seen = ::testing::TempDir() + "joint6dof-" + view.name + ".png";
            writePng(frame, seen);
            ADD_FAILURE() << d.pixels << " pixels differ from " << path << ", the first at ("
                          << d.firstX << ", " << d.firstY << "); this frame is in " << seen;
        }
    }
}

}  // namespace
