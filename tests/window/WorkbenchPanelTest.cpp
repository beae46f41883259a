// The workbench panel in a real window: F11 draws it at the right edge with its text readable,
// leaves the frame left of it as it was, and a second F11 gives back the frame without it.

#include <gtest/gtest.h>

#include "app/InputCodes.h"
#include "render/GLDebugDrawer.h"
#include "tests/window/GlWindow.h"

namespace {

struct PanelPixels {
    int changedLeftOfPanel = 0;
    int text = 0;  // light grey pixels on the panel: its letters, white on a dark ground
};

PanelPixels panelPixels(const Picture& without, const Picture& with, int left, int top) {
    PanelPixels pixels;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            const Picture::Colour a = without.at(x, y), b = with.at(x, y);
            if (x < left) {
                pixels.changedLeftOfPanel += a.r != b.r || a.g != b.g || a.b != b.b;
                continue;
            }
            if (y >= top)
                pixels.text += b.r == b.g && b.g == b.b && b.r > 160;
        }
    }
    return pixels;
}

TEST(WorkbenchPanel, ShowsItsTextAtTheRightEdgeAndHidesAgainWithoutATrace) {
    SceneInWindow scene;
    sceneDebugDrawer.setDebugMode(0);
    scene.step(30);
    const Picture hidden = scene.frame();
    scene.stage.onSpecialKeyUp(input::kKeyF11, 0, 0);
    ASSERT_TRUE(scene.stage.workbench.shown());
    scene.frame();  // the first frame makes the font's texture
    const Picture shown = scene.frame();
    const PanelPixels pixels = panelPixels(hidden, shown, Workbench::leftEdge(gl_window::kWidth),
                                           scene.stage.workbench.top());
    EXPECT_EQ(pixels.changedLeftOfPanel, 0);
    // The title and the figures' line: a few hundred lit pixels of letters at least.
    EXPECT_GT(pixels.text, 200);
    gl_window::expectNoGlError("the panel's frame");
    // The frame after the panel's keeps the scene's texture state: it is the frame as before.
    scene.stage.onSpecialKeyUp(input::kKeyF11, 0, 0);
    EXPECT_EQ(scene.frame().rgb, hidden.rgb);
}

}  // namespace
