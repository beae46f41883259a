// The overlays in a real window: the pixels each one adds over its dark band, and that nothing
// else in the frame changes; with all of them off the frame is the framework's frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "animation/Animation.h"
#include "app/InputCodes.h"
#include "render/GLDebugDrawer.h"
#include "render/TextPanel.h"
#include "tests/window/GlWindow.h"

namespace {

class OverlayPanels : public ::testing::Test {
protected:
    void SetUp() override {
        sceneDebugDrawer.setDebugMode(0);
        for (int i = 0; i < 90; ++i)
            scene.stage.advanceWorld(RagdollStage::kMaxFrameMicros);
        scene.stage.playAnimation(Gym);
        for (int i = 0; i < 20; ++i)
            scene.stage.advanceWorld(RagdollStage::kMaxFrameMicros);
    }
    void TearDown() override { scene.stage.onReshape(gl_window::kWidth, gl_window::kHeight); }

    // The bands of the panels the last frame drew, widened to the right for numbers that may
    // have grown by a digit or two since.
    std::vector<PanelBounds> bands(int width, int height) {
        std::vector<PanelBounds> all;
        for (const TextPanel& panel : scene.stage.overlays.panels(
                 scene.stage.hudSnapshot, width, height, scene.stage.textBottom - 3)) {
            PanelBounds b = panelBounds(panel, Overlays::columnsFor(width));
            b.right = std::min(b.right + 30, width);
            all.push_back(b);
        }
        return all;
    }

    SceneInWindow scene;
};

bool inside(const std::vector<PanelBounds>& bands, int x, int y) {
    return std::any_of(bands.begin(), bands.end(), [&](const PanelBounds& b) {
        return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
    });
}

struct Change {
    int outside = 0;  // pixels changed outside the bands
    int darker = 0;   // pixels of the bands darkened by the band
    int glyphs = 0;   // pixels of the bands lit by a glyph (light grey over the black band)
    // Pixels of the bands in colour and unlike the frame without them: part of the scene drawn over
    // the band (a glyph's edge past the band's end adds a few levels to the scene, which is
    // allowed).
    int scene = 0;
};

Change compare(const Picture& before, const Picture& after, const std::vector<PanelBounds>& bands,
               int height) {
    Change change;
    // The frame is drawn into the window's bottom-left corner of `height` rows.
    const int offset = before.height - height;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            const Picture::Colour a = before.at(x, y), b = after.at(x, y);
            const bool same = a.r == b.r && a.g == b.g && a.b == b.b;
            if (!inside(bands, x, y - offset)) {
                change.outside += !same;
                continue;
            }
            const bool grey = b.r == b.g && b.g == b.b;
            change.darker += b.brightness() < a.brightness() - 60;
            change.glyphs += grey && b.r > 100 && a.brightness() < 600;
            change.scene += !grey && std::abs(b.brightness() - a.brightness()) > 30;
        }
    }
    return change;
}

TEST_F(OverlayPanels, WithEveryOverlayOffTheFrameIsTheFrameworksFrame) {
    const Picture stage = scene.frame();
    // The same frame (as drawnFrame draws it) with the framework's renderFrame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene.world()->debugDrawWorld();
    scene.stage.DemoApplication::renderFrame();
    glFinish();
    const Picture framework = gl_window::backBuffer();
    EXPECT_EQ(stage.rgb, framework.rgb);
    // Slow motion has no picture of its own.
    scene.stage.onSpecialKeyUp(input::kKeyF10, 0, 0);
    EXPECT_EQ(scene.frame().rgb, stage.rgb);
}

TEST_F(OverlayPanels, EachOverlayAddsItsTextOverItsBandAndChangesNothingElse) {
    const Picture off = scene.frame();
    for (int key : {input::kKeyF8, input::kKeyF7, input::kKeyF9}) {
        scene.stage.onSpecialKeyUp(key, 0, 0);
        const Picture on = scene.frame();
        const std::vector<PanelBounds> shown = bands(gl_window::kWidth, gl_window::kHeight);
        ASSERT_EQ(shown.size(), 1u) << "key " << key;
        const PanelBounds& b = shown[0];
        const int area = (b.right - b.left) * (b.bottom - b.top);
        const Change change = compare(off, on, shown, gl_window::kHeight);
        EXPECT_EQ(change.outside, 0) << "key " << key;
        EXPECT_EQ(change.scene, 0) << "key " << key;
        EXPECT_GT(change.darker, area / 3) << "key " << key;
        EXPECT_GT(change.glyphs, area / 200) << "key " << key;
        // Below the profiler's lines.
        EXPECT_GT(b.top, scene.stage.textBottom - 20) << "key " << key;
        scene.stage.onSpecialKeyUp(key, 0, 0);
        if (key != input::kKeyF8)  // the help and the inspector page on; the next key turns off
            while (scene.stage.overlays.anyShown())
                scene.stage.onSpecialKeyUp(key, 0, 0);
        EXPECT_EQ(scene.frame().rgb, off.rgb) << "key " << key << " again";
    }
}

// Each line's band is black to the last bit wherever no glyph of that line stands: nothing of the
// scene shows through it, and no grey of a translucent band.
TEST_F(OverlayPanels, TheBandsAreOpaqueBlackWhereNoGlyphStands) {
    for (int key : {input::kKeyF8, input::kKeyF7, input::kKeyF9})
        scene.stage.onSpecialKeyUp(key, 0, 0);
    for (int shown = 0; shown < 2; ++shown) {
        if (shown == 1)  // the key help off: the status line and the inspector
            while (scene.stage.overlays.helpPage > 0)
                scene.stage.onSpecialKeyUp(input::kKeyF7, 0, 0);
        const Picture on = scene.frame();
        const int columns = Overlays::columnsFor(gl_window::kWidth);
        const std::vector<TextPanel> panels =
            scene.stage.overlays.panels(scene.stage.hudSnapshot, gl_window::kWidth,
                                        gl_window::kHeight, scene.stage.textBottom - 3);
        ASSERT_EQ(panels.size(), 2u);
        int black = 0;
        for (const TextPanel& panel : panels) {
            const PanelBounds outer = panelBounds(panel, columns);
            for (size_t l = 0; l < panel.lines.size(); ++l) {
                const std::string text = panelLine(panel.lines[l], columns);
                const int base = panel.y + kPanelLineStep * int(l);
                const int top = l == 0 ? outer.top : base - kPanelLineStep + 1;
                const int bottom = l + 1 == panel.lines.size() ? outer.bottom : base + 1;
                const int right = panel.x + kPanelAdvance * int(text.size()) + 3;
                for (int y = top; y < bottom; ++y) {
                    for (int x = outer.left; x < right; ++x) {
                        // The 16-pixel cell of a printed character, from its left edge up from
                        // its baseline.
                        const int cell = (x - panel.x) / kPanelAdvance;
                        auto inCell = [&](int c) {
                            return c >= 0 && c < int(text.size()) && text[size_t(c)] != ' ' &&
                                   x - panel.x - kPanelAdvance * c < 16 && y > base - 17 &&
                                   y <= base + 1;
                        };
                        if (x >= panel.x && (inCell(cell) || inCell(cell - 1)))
                            continue;
                        const Picture::Colour c = on.at(x, y);
                        ASSERT_TRUE(c.r == 0 && c.g == 0 && c.b == 0)
                            << "(" << x << ", " << y << ") is " << c.r << " " << c.g << " " << c.b
                            << " in the band of \"" << text << "\"";
                        ++black;
                    }
                }
            }
        }
        EXPECT_GT(black, 5000) << "most of the bands lie between the glyphs";
    }
}

TEST_F(OverlayPanels, HHidesTheOverlaysWithTheProfilersLines) {
    scene.stage.onKey('h', 0, 0);
    // The key hands the debug mode to the drawer: the joints' frames are drawn from the next
    // frame on, and settle in the one after it.
    scene.frame();
    const Picture hidden = scene.frame();
    for (int key : {input::kKeyF7, input::kKeyF8, input::kKeyF9})
        scene.stage.onSpecialKeyUp(key, 0, 0);
    EXPECT_EQ(scene.frame().rgb, hidden.rgb);
    scene.stage.onKey('h', 0, 0);
    EXPECT_NE(scene.frame().rgb, hidden.rgb);
}

TEST_F(OverlayPanels, AtThreeHundredByTwoHundredTheOverlaysStayInTheWindowBelowTheProfiler) {
    constexpr int kWidth = 300, kHeight = 200;
    scene.stage.onReshape(kWidth, kHeight);
    const Picture off = scene.frame();
    for (int key : {input::kKeyF7, input::kKeyF8, input::kKeyF9})
        scene.stage.onSpecialKeyUp(key, 0, 0);
    const Picture on = scene.frame();
    const std::vector<PanelBounds> shown = bands(kWidth, kHeight);
    // Below the profiler's seven lines there is room for the status line alone.
    ASSERT_GE(shown.size(), 1u);
    const Change change = compare(off, on, shown, kHeight);
    EXPECT_EQ(change.outside, 0);
    EXPECT_EQ(change.scene, 0);
    EXPECT_GT(change.glyphs, 100);
    for (const TextPanel& panel : scene.stage.overlays.panels(
             scene.stage.hudSnapshot, kWidth, kHeight, scene.stage.textBottom - 3)) {
        const PanelBounds b = panelBounds(panel, Overlays::columnsFor(kWidth));
        EXPECT_LE(b.right, kWidth);
        EXPECT_LE(b.bottom, kHeight);
        EXPECT_GT(b.top, scene.stage.textBottom - 20) << "over the profiler's last line";
    }
}

}  // namespace
