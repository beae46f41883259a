// The workbench panel in a real window: F11 draws it at the right edge with its text readable,
// leaves the frame left of it as it was, and a second F11 gives back the frame without it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/DemoSession.h"
#include "app/GlutBinding.h"
#include "app/InputCodes.h"
#include "render/GLDebugDrawer.h"
#include "session/PanelControls.h"
#include "session/SessionLoop.h"
#include "session/SessionRecorder.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/window/GlWindow.h"
#include "tests/window/PanelSession.h"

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
    // The frame after the panel's keeps the scene's texture state: it is the frame without the
    // panel.
    scene.stage.onSpecialKeyUp(input::kKeyF11, 0, 0);
    EXPECT_EQ(scene.frame().rgb, hidden.rgb);
}

}  // namespace

namespace {

TEST_F(PanelSession, AClickOnSpawnIsRecordedAndSpawnsAndSoIsOneWithinAFrame) {
    InputEvent f11;
    f11.kind = InputEvent::Kind::SpecialUp;
    f11.values[0] = input::kKeyF11;
    loop.input(f11);
    loop.idle();
    const std::pair<int, int> spawn = scene.stage.workbench.buttonAt(panel_control::Spawn);
    ASSERT_GT(spawn.first, Workbench::leftEdge(gl_window::kWidth));

    // Pressed for a frame, then let go.
    mouse(input::kPressed, spawn);
    loop.idle();
    mouse(1, spawn);
    loop.idle();
    loop.idle();  // the spawn waits for a step
    EXPECT_EQ(scene.stage.ragdolls.size(), 2);
    // Pressed and let go before the next frame: the release waits for the frame after.
    mouse(input::kPressed, spawn);
    mouse(1, spawn);
    for (int i = 0; i < 3; ++i)
        loop.idle();
    EXPECT_EQ(scene.stage.ragdolls.size(), 3);
    const std::string text = fileBytes(folder.path() + "/s.txt");
    size_t spawns = 0;
    for (size_t at = text.find(" spawn\n"); at != std::string::npos;
         at = text.find(" spawn\n", at + 1))
        spawns += text.compare(text.rfind('\n', at) + 1, 7, "button ") == 0;
    EXPECT_EQ(spawns, 2u) << text;
    EXPECT_EQ(text.find(" 1 0 0\n"), std::string::npos) << "a press the panel took, recorded as "
                                                           "the world's";
}

// The plot's choice: the wheel scrolls the panel to it, a click opens its list and a click on the
// list's first entry (the first axis that moves, PelvisSpine X) chooses it, recorded as a setting.
TEST_F(PanelSession, AClickOnTheListOfAxesChoosesThePlottedOneAndIsRecorded) {
    InputEvent f11;
    f11.kind = InputEvent::Kind::SpecialUp;
    f11.values[0] = input::kKeyF11;
    loop.input(f11);
    loop.idle();
    const int inside = Workbench::leftEdge(gl_window::kWidth) + 100;
    for (int notch = 0; notch < 12; ++notch) {
        InputEvent wheel;
        wheel.kind = InputEvent::Kind::Mouse;
        wheel.values[0] = input::kWheelDownButton;
        wheel.values[1] = input::kPressed;
        wheel.values[2] = inside;
        wheel.values[3] = 300;
        loop.input(wheel);
        loop.idle();
    }
    const std::pair<int, int> list = scene.stage.workbench.buttonAt(panel_control::Plot);
    ASSERT_GT(list.second, 0);
    ASSERT_LT(list.second, gl_window::kHeight) << "the plot's list is not scrolled into view";
    EXPECT_EQ(scene.stage.plottedAxis, 3 * RightKnee);
    // The list opens, and its first entry is chosen.
    for (int click = 0; click < 2; ++click) {
        const std::pair<int, int> at = scene.stage.workbench.buttonAt(panel_control::Plot);
        mouse(input::kPressed, at);
        loop.idle();
        mouse(1, at);
        loop.idle();
        loop.idle();
        if (click == 0) {
            EXPECT_NE(scene.stage.workbench.buttonAt(panel_control::Plot), list) << "no list";
        }
    }
    EXPECT_EQ(scene.stage.plottedAxis, 3 * PelvisSpine);
    loop.finish();
    const std::string text = fileBytes(folder.path() + "/s.txt");
    EXPECT_NE(text.find(" plot 0\n"), std::string::npos) << text;
}

}  // namespace
