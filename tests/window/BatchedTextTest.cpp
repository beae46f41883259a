// The profiler's text drawn in one batch (drawStrings) against drawString, a glyph a draw, over
// the real scene: the same bytes in every pixel, and one draw call where drawString made one a
// glyph. The reference pictures are drawn with the text off (its timings vary), so only these see
// the text's pixels.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ProfileLines.h"
#include "app/Profiler.h"
#include "render/BitmapFont.h"
#include "render/GLDebugDrawer.h"
#include "render/ProfileOverlay.h"
#include "tests/window/GlWindow.h"

// Every glDrawArrays, glDrawElements and glBegin of the test process, the program's code included,
// comes through here (the window tests link with --wrap for each).
namespace {
int drawCalls = 0;
}  // namespace

extern "C" {
void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
void __real_glBegin(GLenum mode);
void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    ++drawCalls;
    __real_glDrawArrays(mode, first, count);
}
void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    ++drawCalls;
    __real_glDrawElements(mode, count, type, indices);
}
void __wrap_glBegin(GLenum mode) {
    ++drawCalls;
    __real_glBegin(mode);
}
}

namespace {

template <typename Draw>
int drawsOf(Draw draw) {
    const int before = drawCalls;
    draw();
    return drawCalls - before;
}

int pixelsThatDiffer(const Picture& a, const Picture& b) {
    int differ = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        differ +=
            a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
    return differ;
}

// Lines drawn glyph by glyph, as the overlay drew them before the batch.
void drawGlyphByGlyph(const std::vector<PlacedString>& texts) {
    for (const PlacedString& text : texts)
        drawString(text.x, text.y, text.text.c_str());
}

class BatchedText : public ::testing::Test {
protected:
    void SetUp() override {
        sceneDebugDrawer.setDebugMode(0);  // as the program starts: no joints drawn
        scene.step(30);
    }
    void TearDown() override { scene.stage.onReshape(gl_window::kWidth, gl_window::kHeight); }
    // The number (from 0) of the child timer `name` at the overlay's level.
    int childNumber(const char* name) {
        ProfileIterator& level = *scene.stage.profileIterator;
        int number = 0;
        for (level.First(); !level.Is_Done(); level.Next(), ++number) {
            if (std::string(level.Get_Current_Name()) == name)
                return number;
        }
        ADD_FAILURE() << "no timer " << name;
        return 0;
    }
    // The scene's frame without the text, then `text` drawn over it, read back.
    template <typename Text>
    Picture overTheScene(Text text) {
        const int mode = scene.stage.debugKeys().getDebugMode();
        scene.stage.debugKeys().setDebugMode(mode | btIDebugDraw::DBG_NoHelpText);
        scene.frame();
        scene.stage.debugKeys().setDebugMode(mode);
        text();
        glFinish();
        gl_window::expectNoGlError("the text");
        return gl_window::backBuffer();
    }
    SceneInWindow scene;
};

std::string everyCode() {
    std::string text;
    for (int code = 1; code < 256; ++code)
        text += char(code);
    return text;
}

TEST_F(BatchedText, DrawsThePixelsOfDrawStringForEachText) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<PlacedString> texts;
    };
    const std::string longest(127, '#');
    const Case cases[] = {
        {"a child level's lines, 20 pixels apart",
         640,
         480,
         {{10, 20, "--- Profiling: stepSimulation (total running time: 0.871 ms) ---"},
          {10, 40, "press (1,2...) to display child timings, or 0 for parent"},
          {10, 60, "1 -- internalSingleStepSimulation (97.53 %) :: 0.849 ms / frame (1 calls)"},
          {10, 80, "Unaccounted (2.468 %) :: 0.021 ms"},
          {10, 100, std::string(49, '-')}}},
        {"every code from 1 to 255 (the unprintable ones skipped), past the right edge",
         640,
         480,
         {{10, 200, everyCode()}, {10, 220, "   \x7f  "}, {10, 240, ""}}},
        {"lines closer than a glyph, part above the top edge and left of the window",
         300,
         200,
         {{-13, 7, longest}, {-13, 15, "Unaccounted (100.000 %) :: 12.500 ms"}, {4, 23, longest}}},
        {"an odd window size", 173, 97, {{3, 50, "gjpqy |_@ W%"}, {160, 96, "M M"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.stage.onReshape(c.width, c.height);
        const Picture plain = overTheScene([] {});
        const Picture glyphByGlyph = overTheScene([&] { drawGlyphByGlyph(c.texts); });
        const Picture batched = overTheScene([&] { drawStrings(c.texts); });
        EXPECT_GT(pixelsThatDiffer(glyphByGlyph, plain), 100) << "the text shows";
        EXPECT_EQ(pixelsThatDiffer(batched, glyphByGlyph), 0);
    }
}

// The program's own frames, the profiler's text on, against the same frame with the text off and
// the overlay's lines drawn over it glyph by glyph. The frames are drawn paused, so the overlay
// shows the same figures in both.
TEST_F(BatchedText, TheFramesTextIsTheGlyphByGlyphTextInOneDraw) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<const char*> path;  // the timers entered, with their number keys
    };
    const Case cases[] = {
        {"the root", 640, 480, {}},
        {"a child's level", 640, 480, {"stepSimulation"}},
        {"a grandchild's level at 300 x 200",
         300,
         200,
         {"stepSimulation", "internalSingleStepSimulation"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.stage.onReshape(c.width, c.height);
        for (const char* name : c.path)
            scene.stage.onKey(static_cast<unsigned char>('1' + childNumber(name)), 0, 0);

        const Picture frame = scene.frame();
        const std::vector<std::string> lines =
            profileOverlayLines(*scene.stage.profileIterator, ProfileManager::timeSinceResetMs(),
                                ProfileManager::frameCountSinceReset());
        ASSERT_GE(lines.size(), 5u) << "a level with a child timer";
        std::vector<PlacedString> texts;
        for (size_t i = 0; i < lines.size(); ++i)
            texts.push_back({10, 20 + 20 * int(i), lines[i]});
        const Picture glyphByGlyph = overTheScene([&] {
            beginTextOverlay();
            drawGlyphByGlyph(texts);
            endTextOverlay();
        });
        EXPECT_EQ(pixelsThatDiffer(frame, glyphByGlyph), 0);

        // The text's draws: one, where drawString makes one a printable character.
        const int withText = drawsOf([&] { scene.frame(); });
        const int withoutText = drawsOf([&] { overTheScene([] {}); });
        EXPECT_EQ(withText - withoutText, 1);
        int printable = 0;
        for (const std::string& line : lines)
            printable += int(line.size());
        EXPECT_EQ(drawsOf([&] { drawGlyphByGlyph(texts); }), printable);

        for (size_t i = 0; i < c.path.size(); ++i)
            scene.stage.onKey('0', 0, 0);
    }
}

}  // namespace
