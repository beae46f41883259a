/*
 * Keeps one GLUT window open for the whole process and turns what GL draws in it into data that
 * tests can compare. Pixels come from the back buffer after a finished frame. Geometry and text
 * come from feedback buffers, where a token says how many floats follow it, so both parsers walk
 * an index that must land exactly on the next token. The window has to be open before anything
 * here touches GL, and the matrices and viewport are shared context state that outlives each call.
 */
#include "tests/window/GlWindow.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace gl_window {

void open() {
    static bool opened = false;
    if (opened)
        return;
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
    // The display mode is only a request, so the context is asked what it really got; this query
    // needs the window created above to be current.
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    if (stencilBits == 0)
        throw std::runtime_error("the GL context has no stencil buffer");
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
}

void expectNoGlError(const char* after) {
    // glGetError returns one recorded error and clears it, so the loop drains them all; one left
    // behind would be blamed on the next call.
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
        // The index is taken by reference, so each call leaves it at the next vertex or token;
        // alpha is skipped, not stored.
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
            // A polygon carries its own vertex count: a triangle takes 1 token, 1 count and 3 * 7
            // floats, 23 values in all.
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
            // Without a known length the next token cannot be found, so parsing cannot go on.
            throw std::runtime_error("unknown feedback token");
        }
        primitives.push_back(primitive);
    }
    return primitives;
}

std::vector<PrintedLine> parsePrintedLines(const std::vector<float>& buffer, int values) {
    // A negative count fails the test here, then skips the loop below and gives an empty result.
    EXPECT_GE(values, 0) << "the feedback buffer overflowed";
    // baseline -> left -> character
    std::map<int, std::map<int, char>> cells;
    constexpr int kVertex = 11;  // x, y, z, r, g, b, a, s, t, r, q
    for (int i = 0; i < values;) {
        const int token = int(buffer[i++]);
        if (token == GL_POLYGON_TOKEN) {
            const int count = int(buffer[i++]);
            float left = 1e9f, bottom = 1e9f, s0 = 1e9f, s1 = -1e9f, t0 = 1e9f, t1 = -1e9f;
            for (int k = 0; k < count; ++k, i += kVertex) {
                left = std::min(left, buffer[i]);
                bottom = std::min(bottom, buffer[i + 1]);
                s0 = std::min(s0, buffer[i + 7]);
                s1 = std::max(s1, buffer[i + 7]);
                t0 = std::min(t0, buffer[i + 8]);
                t1 = std::max(t1, buffer[i + 8]);
            }
            // The cell holds the quad's middle; a whole cell is 1/16 of the image and 15 pixels.
            const int column = int(std::floor((s0 + s1) / 2 * 16));
            // Rows count from the image's top while t grows upwards, hence 1 - t. With s from 1/16
            // to 2/16 and t from 13/16 to 14/16, column is 1 and row is 2, giving character 32 +
            // 32 + 1 = 65, 'A'.
            const int row = int(std::floor((1 - (t0 + t1) / 2) * 16));
            // Moves a clipped quad's edge back to its whole cell's: in column 1, s0 * 16 = 1.2
            // means 0.2 of the cell is cut off, so the left edge lies 3 pixels further left.
            const float cellLeft = left - (s0 * 16 - float(column)) * 15;
            const float cellBottom = bottom - (t0 * 16 - float(15 - row)) * 15;
            const int baseline = kHeight - int(std::lround(cellBottom));
            cells[baseline][int(std::lround(cellLeft))] = char(32 + 16 * row + column);
        } else if (token == GL_POINT_TOKEN) {
            i += kVertex;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 2 * kVertex;
        } else if (token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            i += kVertex;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            i += 1;
        } else {
            ADD_FAILURE() << "unknown feedback token " << token;
            break;
        }
    }
    std::vector<PrintedLine> lines;
    // The maps sort lines from the top down and characters from left to right, whatever order they
    // were drawn in; a baseline exists only once it holds a character, so begin() is valid.
    for (const auto& [baseline, characters] : cells) {
        PrintedLine line;
        line.baseline = baseline;
        line.left = characters.begin()->first;
        int next = line.left;
        for (const auto& [left, character] : characters) {
            // A blank cell (a space) may draw nothing; a gap must be whole cells of it.
            EXPECT_EQ((left - next) % 10, 0) << "a glyph off the grid at " << baseline;
            // After a glyph at 50 next is 60, so one at 80 gets two spaces. The max keeps an
            // overlapping glyph's negative gap from becoming a huge size_t.
            line.text.append(size_t(std::max(left - next, 0) / 10), ' ');
            line.text += character;
            next = left + 10;
        }
        lines.push_back(line);
    }
    return lines;
}

void useWorldWindow() {
    glViewport(0, 0, 2000, 2000);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Inverts the mapping of useWorldWindow and holds only under it: window (1500, 500, 0.25) gives
// world (5, -5, 5).
btVector3 toWorld(const btVector3& window) {
    return btVector3(window.x() / 100 - 10, window.y() / 100 - 10, (1 - 2 * window.z()) * 10);
}

btVector3 projected(const btVector3& world) {
    GLdouble model[16], projection[16], x, y, z;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(world.x(), world.y(), world.z(), model, projection, viewport, &x, &y, &z);
    return btVector3(btScalar(x), btScalar(y), btScalar(z));
}

Picture drawnFrame(RagdollStage& stage) {
    // Drains earlier errors first, so that the check after the frame reports only the frame's own.
    expectNoGlError("what ran before the frame");
    stage.onDisplay();
    glFinish();
    expectNoGlError("a frame");
    return backBuffer();
}

}  // namespace gl_window

void SceneInWindow::lookDownAt(float x, float z, float distance) {
    stage.camera().setCameraTarget(btVector3(x, 0, z));
    stage.camera().setElevation(89.f);
    stage.camera().setAzimuth(0);
    stage.camera().setViewDistance(distance);
}

btRigidBody* SceneInWindow::addBox(const btVector3& halfExtents, const btVector3& position,
                                   float mass) {
    btTransform placed;
    // btTransform's default constructor leaves its values unset, so the rotation must be set
    // before the origin is placed.
    placed.setIdentity();
    placed.setOrigin(position);
    return stage.createRigidBody(mass, placed, new btBoxShape(halfExtents));
}
