// The text a frame prints, read back from the glyph quads it draws: where each character cell of
// the glyph image lands in the window tells which character was printed where.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "render/BitmapFont.h"
#include "render/GLDebugDrawer.h"
#include "tests/window/GlWindow.h"

namespace {

// One printed line: its baseline in pixels below the window's top, its left edge and its text.
struct Line {
    int baseline = 0;
    int left = 0;
    std::string text;
};

// The lines that `draw` prints, from feedback with texture coordinates: every character quad
// takes its glyph from the cell at its lowest texture coordinates.
template <typename Draw>
std::vector<Line> printedLines(Draw draw) {
    std::vector<float> buffer(1 << 22);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const int values = glRenderMode(GL_RENDER);
    EXPECT_GE(values, 0) << "the feedback buffer overflowed";

    // baseline -> left -> character
    std::map<int, std::map<int, char>> cells;
    constexpr int kVertex = 11;  // x, y, z, r, g, b, a, s, t, r, q
    for (int i = 0; i < values;) {
        const int token = int(buffer[i++]);
        if (token == GL_POLYGON_TOKEN) {
            const int count = int(buffer[i++]);
            float left = 1e9f, bottom = 1e9f, s = 1e9f, tTop = -1e9f;
            for (int k = 0; k < count; ++k, i += kVertex) {
                left = std::min(left, buffer[i]);
                bottom = std::min(bottom, buffer[i + 1]);
                s = std::min(s, buffer[i + 7]);
                tTop = std::max(tTop, buffer[i + 8]);
            }
            const int column = int(std::lround(s * 16));
            const int row = int(std::lround((1 - tTop) * 16));
            const int baseline = gl_window::kHeight - int(std::lround(bottom));
            cells[baseline][int(std::lround(left))] = char(32 + 16 * row + column);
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
    std::vector<Line> lines;
    for (const auto& [baseline, characters] : cells) {
        Line line;
        line.baseline = baseline;
        line.left = characters.begin()->first;
        int next = line.left;
        for (const auto& [left, character] : characters) {
            EXPECT_EQ(left, next) << "a gap in the line at " << baseline;
            line.text += character;
            next = left + 10;
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> textOf(const std::vector<Line>& lines) {
    std::vector<std::string> texts;
    for (const Line& line : lines)
        texts.push_back(line.text);
    return texts;
}

// Every share the overlay prints lies within 0 .. 100 % and no time is negative.
void expectSoundFigures(const std::vector<std::string>& lines) {
    ASSERT_GE(lines.size(), 4u);
    for (size_t i = 2; i + 2 < lines.size(); ++i) {
        int index = 0, calls = 0;
        char name[128];
        double share = 0, perFrame = 0;
        const int read =
            std::sscanf(lines[i].c_str(), "%d -- %127s (%lf %%) :: %lf ms / frame (%d calls)",
                        &index, name, &share, &perFrame, &calls);
        // A long line runs out of the window, maybe before its times.
        ASSERT_TRUE(read == 5 || (read >= 3 && 10 + 10 * lines[i].size() >= 630)) << lines[i];
        EXPECT_GE(share, 0) << lines[i];
        EXPECT_LE(share, 100) << lines[i];
        EXPECT_GE(perFrame, 0) << lines[i];
    }
    double share = 0, time = 0;
    const std::string& unaccounted = lines[lines.size() - 2];
    ASSERT_EQ(std::sscanf(unaccounted.c_str(), "Unaccounted (%lf %%) :: %lf ms", &share, &time), 2)
        << unaccounted;
    EXPECT_GE(share, 0) << unaccounted;
    EXPECT_LE(share, 100) << unaccounted;
    EXPECT_GE(time, 0) << unaccounted;
}

void spend(double milliseconds) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
    }
}

class OverlayText : public ::testing::Test {
protected:
    void SetUp() override { sceneDebugDrawer.setDebugMode(0); }
    SceneInWindow scene;
};

TEST_F(OverlayText, DrawStringPrintsTheRegularGlyphsOfItsText) {
    const std::vector<Line> lines = printedLines([] { drawString(30, 100, "Hello, 0 ~"); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Hello, 0 ~");
    EXPECT_EQ(lines[0].left, 30);
    EXPECT_EQ(lines[0].baseline, 100);
}

// The frame prints the profiler's lines from x = 10, the first on y = 20, one every 20 pixels.
TEST_F(OverlayText, TheFramePrintsTheProfilerLinesFromTenTwentyTwentyPixelsApart) {
    // Wireframe mode draws no solid, so every quad of the frame is a character.
    scene.stage.debugKeys().setDebugMode(btIDebugDraw::DBG_DrawWireframe);
    scene.stage.stepMeasuredFrame();
    const std::vector<Line> lines = printedLines([&] { scene.stage.renderFrame(); });
    ASSERT_GE(lines.size(), 4u);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].text);
        EXPECT_EQ(lines[i].left, 10);
        EXPECT_EQ(lines[i].baseline, 20 + 20 * int(i));
    }
    EXPECT_EQ(lines[0].text.rfind("--- Profiling: Root (total running time: ", 0), 0u);
    EXPECT_EQ(lines[1].text, "press (1,2...) to display child timings, or 0 for parent");
    EXPECT_EQ(lines.back().text, std::string(49, '-'));
    expectSoundFigures(textOf(lines));
}

// While paused ('i') the overlay keeps the last step's figures: its time, and the tree's calls
// and times, although every paused redraw runs the debug drawing, a profiled zone, again.
TEST_F(OverlayText, WhilePausedTheOverlayKeepsTheLastStepsFigures) {
    RagdollStage& stage = scene.stage;
    stage.debugKeys().setDebugMode(
        btIDebugDraw::DBG_DrawWireframe);  // only the text is drawn solid
    std::vector<std::string> running;
    for (int i = 0; i < 5; ++i) {
        spend(2);
        running = textOf(printedLines([&] { stage.stepMeasuredFrame(); }));
    }
    expectSoundFigures(running);

    stage.onKey('i', 0, 0);
    ASSERT_TRUE(stage.idle);
    for (int i = 0; i < 30; ++i) {
        spend(2);
        stage.runIdleFrame();
    }
    const std::vector<std::string> paused = textOf(printedLines([&] { stage.runIdleFrame(); }));
    EXPECT_EQ(paused, running);
    expectSoundFigures(paused);

    // A single step while paused shows that step's figures, and they keep still as well.
    spend(2);
    const std::vector<std::string> stepped = textOf(printedLines([&] { stage.onKey('s', 0, 0); }));
    expectSoundFigures(stepped);
    for (int i = 0; i < 30; ++i) {
        spend(2);
        stage.runIdleFrame();
    }
    const std::vector<std::string> after = textOf(printedLines([&] { stage.runIdleFrame(); }));
    EXPECT_EQ(after, stepped);
    expectSoundFigures(after);
}

}  // namespace
