// The overlays' text beside the shown workbench panel: the key help, the status line and the
// servo inspector are laid out and cut for the width left of the panel, so no pixel of theirs
// lands on the panel or in the margin before its left edge, at any window width and page (the
// opaque panel, drawn last, would hide what lay under it, and cut its letters at the edge).

#include <gtest/gtest.h>

#include <string>

#include "animation/Animation.h"
#include "app/InputCodes.h"
#include "render/GLDebugDrawer.h"
#include "tests/window/GlWindow.h"

namespace {

struct Layout {
    int width, height;
    int helpPages, inspectorPages;  // F7 and F9 presses
};

TEST(WorkbenchOverlays, TheOverlaysTextStaysLeftOfTheShownPanel) {
    const Layout layouts[] = {
        {640, 480, 1, 1}, {640, 480, 2, 2}, {640, 480, 3, 0}, {640, 300, 1, 1},
        {450, 480, 1, 1}, {450, 480, 2, 2}, {360, 400, 1, 1},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(std::to_string(l.width) + " x " + std::to_string(l.height) + ", help page " +
                     std::to_string(l.helpPages) + ", inspector page " +
                     std::to_string(l.inspectorPages));
        SceneInWindow scene;
        sceneDebugDrawer.setDebugMode(0);
        scene.stage.playAnimation(Walk);
        scene.step(20);
        scene.stage.onReshape(l.width, l.height);
        scene.stage.onSpecialKeyUp(input::kKeyF11, 0, 0);
        scene.frame();  // the first frame makes the font's texture and lays out the panel
        const Picture without = scene.frame();
        scene.stage.onSpecialKeyUp(input::kKeyF8, 0, 0);
        for (int i = 0; i < l.helpPages; ++i)
            scene.stage.onSpecialKeyUp(input::kKeyF7, 0, 0);
        for (int i = 0; i < l.inspectorPages; ++i)
            scene.stage.onSpecialKeyUp(input::kKeyF9, 0, 0);
        const Picture with = scene.frame();
        // The frame lies in the window's bottom-left corner of `height` rows.
        const int offset = with.height - l.height;
        // The text's margin: a line ends 10 pixels before the width it has, its band 3 after it.
        const int left = Workbench::leftEdge(l.width) - 6;
        int onPanel = 0, besidePanel = 0;
        for (int y = offset; y < with.height; ++y) {
            for (int x = 0; x < l.width; ++x) {
                const Picture::Colour a = without.at(x, y), b = with.at(x, y);
                const bool changed = a.r != b.r || a.g != b.g || a.b != b.b;
                (x >= left ? onPanel : besidePanel) += changed;
            }
        }
        EXPECT_EQ(onPanel, 0) << "overlay pixels from x " << left << " on";
        EXPECT_GT(besidePanel, 2000) << "the overlays drew their text";
        scene.stage.onReshape(gl_window::kWidth, gl_window::kHeight);
    }
}

}  // namespace
