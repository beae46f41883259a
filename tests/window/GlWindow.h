#pragma once

#include <GL/gl.h>
#include <btBulletDynamicsCommon.h>

#include <string>
#include <utility>
#include <vector>

#include "scene/RagdollStage.h"
#include "tests/support/Picture.h"

// A real GL context: one 640 x 480 GLUT window (double-buffered, depth and stencil) on the
// test's private X server, opened on first use and current for the whole test process. Frames
// are read back from the back buffer, before any swap.
namespace gl_window {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

void open();
Picture backBuffer();
// Fails the test when GL has recorded an error since the last call; `after` names what ran.
void expectNoGlError(const char* after);
void clear(float r, float g, float b);
// A frame as the paused program draws it (clear, debug drawing, renderFrame), read back. The
// frame must raise no GL error.
Picture drawnFrame(RagdollStage& stage);

// The GL primitives that a drawing call produces, caught in feedback mode (nothing is
// rasterised). Coordinates are window coordinates under the current matrices and viewport.
struct Primitive {
    enum Kind { Point, Line, Polygon } kind;
    std::vector<btVector3> vertices;  // x, y window coordinates and z depth
    std::vector<btVector3> colours;   // the vertices' colours (rgb)
};
template <typename Draw>
std::vector<Primitive> feedback(Draw draw);
std::vector<Primitive> parseFeedback(const std::vector<float>& buffer, int values);

// One line of text that a drawing call prints: its baseline in pixels below the window's top, its
// left edge and its text.
struct PrintedLine {
    int baseline = 0;
    int left = 0;
    std::string text;
};
// The lines of text that `draw` prints, read back from its glyph quads in feedback mode (with
// texture coordinates): each quad's texture coordinates name its glyph's cell and, where the quad
// covers only part of the cell, how far the whole cell's quad reaches beyond it; the gaps of left
// out blank cells are read as spaces. Baselines count from the top of a kHeight window.
template <typename Draw>
std::vector<PrintedLine> printedLines(Draw draw);
std::vector<PrintedLine> parsePrintedLines(const std::vector<float>& buffer, int values);

// Fixed matrices for feedback: an orthographic box of +-10 around the origin mapped onto a
// 2000 x 2000 viewport, so that window x = 100 (world x + 10), y likewise, depth = (1 - z/10)/2.
void useWorldWindow();
btVector3 toWorld(const btVector3& window);
// Where a world point lies in window coordinates (x, y from the bottom-left, and depth) under the
// current matrices and viewport; a drawn frame leaves the camera's current.
btVector3 projected(const btVector3& world);

}  // namespace gl_window

namespace gl_window {
// What `draw` produces in feedback mode with vertices of `type`: the buffer of `size` floats and
// the number of values written (negative when they did not fit).
template <typename Draw>
std::pair<std::vector<float>, int> feedbackValues(GLenum type, size_t size, Draw draw) {
    std::pair<std::vector<float>, int> caught(std::vector<float>(size), 0);
    glFeedbackBuffer(GLsizei(size), type, caught.first.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    caught.second = glRenderMode(GL_RENDER);
    return caught;
}
}  // namespace gl_window

template <typename Draw>
std::vector<gl_window::Primitive> gl_window::feedback(Draw draw) {
    const auto [buffer, values] = feedbackValues(GL_3D_COLOR, 1 << 20, draw);
    return parseFeedback(buffer, values);
}

template <typename Draw>
std::vector<gl_window::PrintedLine> gl_window::printedLines(Draw draw) {
    const auto [buffer, values] = feedbackValues(GL_3D_COLOR_TEXTURE, 1 << 22, draw);
    return parsePrintedLines(buffer, values);
}

// The program's stage with the camera left where a test puts it (the program's own camera
// may follow the active figure).
struct FixedCameraStage : RagdollStage {
    void placeCamera() override { DemoApplication::placeCamera(); }
};

// The program's scene in a real window: set up as the program does, reshaped to the window.
struct SceneInWindow {
    SceneInWindow() {
        gl_window::open();
        stage.setupPhysics();
        stage.initGraphics();
        stage.onReshape(gl_window::kWidth, gl_window::kHeight);
    }
    btDiscreteDynamicsWorld* world() const {
        return static_cast<btDiscreteDynamicsWorld*>(stage.dynamicsWorld);
    }
    // A frame as the paused program draws it (see gl_window::drawnFrame).
    Picture frame() { return gl_window::drawnFrame(stage); }
    // Looks nearly straight down at (x, 0, z) from `distance` away.
    void lookDownAt(float x, float z, float distance);
    // Steps the world `frames` frames of the program's fixed 1/60 s, undrawn.
    void step(int frames) {
        for (int i = 0; i < frames; ++i)
            stage.advanceWorld(RagdollStage::kMaxFrameMicros);
    }
    btRigidBody* addBox(const btVector3& halfExtents, const btVector3& position, float mass = 0);

    FixedCameraStage stage;
};
