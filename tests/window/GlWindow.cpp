/*
 * Supplies the window tests with one GL context and the tools to observe what is drawn in it.
 * open() has to run before the other GL calls, which is why SceneInWindow calls it first in its
 * constructor. Results are observed either as pixels from the back buffer or as primitives decoded
 * from a feedback buffer. For the latter, useWorldWindow and toWorld form a pair that must keep
 * the same scale.
 */
#include "tests/window/GlWindow.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace gl_window {

void open() {
    static bool opened = false;
    if (opened)
        return;
    // Set before the window is made, so a call that throws below is not repeated by the next test.
    opened = true;
    // Other tests in the process may have started GLUT already; this window is our own anyway.
    if (glutGet(GLUT_INIT_STATE) != 1) {
        int argc = 1;
        char name[] = "window_tests";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
    }
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(kWidth, kHeight);
    glutCreateWindow("window tests");
    glutDisplayFunc([] {});
    // The display mode is a request, so the stencil bits actually granted are checked.
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    if (stencilBits == 0)
        throw std::runtime_error("the GL context has no stencil buffer");
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
}

void expectNoGlError(const char* after) {
    // glGetError returns and clears one recorded error at a time, so it is called until none is
    // left.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        ADD_FAILURE() << "GL error 0x" << std::hex << error << " after " << after;
}

Picture backBuffer() {
    return readGlPixels(kWidth, kHeight);
}

void clear(float r, float g, float b) {
    glClearColor(r, g, b, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

std::vector<Primitive> parseFeedback(const std::vector<float>& buffer, int values) {
    std::vector<Primitive> primitives;
    auto readVertex = [&](int& i, Primitive& primitive) {
        primitive.vertices.emplace_back(buffer[i], buffer[i + 1], buffer[i + 2]);
        primitive.colours.emplace_back(buffer[i + 3], buffer[i + 4], buffer[i + 5]);
        // Seven floats match the GL_3D_COLOR layout chosen in feedback(). A triangle therefore
        // takes 23 floats: token, vertex count and 3 * 7.
        i += 7;  // x, y, z, r, g, b, a
    };
    for (int i = 0; i < values;) {
        const int token = int(buffer[i++]);
        Primitive primitive{Primitive::Point, {}, {}};
        if (token == GL_POINT_TOKEN) {
            readVertex(i, primitive);
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            primitive.kind = Primitive::Line;
            readVertex(i, primitive);
            readVertex(i, primitive);
        } else if (token == GL_POLYGON_TOKEN) {
            primitive.kind = Primitive::Polygon;
            const int count = int(buffer[i++]);
            for (int k = 0; k < count; ++k)
                readVertex(i, primitive);
        } else if (token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            i += 7;
            continue;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            i += 1;
            continue;
        } else {
            // The length of an unknown record is unknown too, so the next token could not be
            // found.
            throw std::runtime_error("unknown feedback token");
        }
        primitives.push_back(primitive);
    }
    return primitives;
}

void useWorldWindow() {
    glViewport(0, 0, 2000, 2000);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

btVector3 toWorld(const btVector3& window) {
    // Window (1400, 1000) at depth 0.25 gives the world point (4, 0, 5).
    return btVector3(window.x() / 100 - 10, window.y() / 100 - 10, (1 - 2 * window.z()) * 10);
}

Picture drawnFrame(RagdollStage& stage) {
    expectNoGlError("what ran before the frame");
    stage.onDisplay();
    glFinish();
    expectNoGlError("a frame");
    return backBuffer();
}

}  // namespace gl_window

void SceneInWindow::lookDownAt(float x, float z, float distance) {
    stage.camera().setCameraTarget(btVector3(x, 0, z));
    // Stopping short of 90 keeps the view direction from coinciding with a vertical up vector.
    stage.camera().setElevation(89.f);
    stage.camera().setAzimuth(0);
    stage.camera().setViewDistance(distance);
}

btRigidBody* SceneInWindow::addBox(const btVector3& halfExtents, const btVector3& position,
                                   float mass) {
    btTransform placed;
    placed.setIdentity();
    // The position is the box's centre, not its base.
    placed.setOrigin(position);
    return stage.createRigidBody(mass, placed, new btBoxShape(halfExtents));
}
