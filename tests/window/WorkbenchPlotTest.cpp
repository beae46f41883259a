// The workbench's plot in a real window: the angle and target of the chosen axis over the steps
// the stage sampled before the panel was first shown, scrolled into view with the wheel as the
// program takes it; another axis chosen draws another plot, and none before any substep.

#include <gtest/gtest.h>

#include <cstdlib>

#include "animation/Animation.h"
#include "app/InputCodes.h"
#include "render/GLDebugDrawer.h"
#include "session/PanelControls.h"
#include "tests/window/GlWindow.h"

namespace {

// What the plot's frame holds: the columns with its lines' pixels. Scrolled to its end, the panel
// ends with the plot, 56 pixels high above the window's padding of 8.
struct PlotPixels {
    int target = 0;  // columns with the target's orange
    int angle = 0;   // columns with the angle line's grey
};

PlotPixels plotPixels(const Picture& picture) {
    PlotPixels pixels;
    for (int x = Workbench::leftEdge(gl_window::kWidth); x < picture.width; ++x) {
        bool target = false, angle = false;
        for (int y = picture.height - 8 - 54; y < picture.height - 8; ++y) {
            const Picture::Colour c = picture.at(x, y);
            // The lines' pixels, partly over the frame's dark blue: orange, and a light grey.
            target = target || (c.r > 100 && c.r > c.g + 40 && c.g > c.b + 20);
            angle = angle || (c.r > 90 && std::abs(c.r - c.b) < 30 && std::abs(c.r - c.g) < 30);
        }
        pixels.target += target;
        pixels.angle += angle;
    }
    return pixels;
}

// The panel shown, scrolled to its end (where the plot is), and drawn.
Picture plotShown(SceneInWindow& scene) {
    scene.stage.onSpecialKeyUp(input::kKeyF11, 0, 0);
    scene.frame();  // the first frame makes the font's texture and lays out the panel
    for (int notch = 0; notch < 12; ++notch) {
        InputEvent wheel;
        wheel.kind = InputEvent::Kind::Mouse;
        wheel.values[0] = input::kWheelDownButton;
        wheel.values[1] = input::kPressed;
        wheel.values[2] = gl_window::kWidth - 100;
        wheel.values[3] = 300;
        scene.stage.claimInput(wheel);
        EXPECT_TRUE(wheel.panel);
    }
    scene.frame();
    return scene.frame();
}

TEST(WorkbenchPlot, DrawsTheChosenAxisOverTheSubstepsSampledWhileThePanelWasHidden) {
    SceneInWindow walking;
    sceneDebugDrawer.setDebugMode(0);
    walking.stage.playAnimation(Walk);
    walking.step(180);
    const Picture plotted = plotShown(walking);
    const PlotPixels pixels = plotPixels(plotted);
    // Across the plot's width, about 280 columns; the target's line, drawn last, hides the
    // angle's where they meet.
    EXPECT_GT(pixels.target, 200) << "no target line";
    EXPECT_GT(pixels.angle, 150) << "no angle line";
    gl_window::expectNoGlError("the plot's frame");

    walking.stage.onPanelControl(panel_control::Plot, 3 * LeftShoulder + 2);
    EXPECT_NE(walking.frame().rgb, plotted.rgb) << "another axis, the same plot";

    SceneInWindow fresh;
    const PlotPixels none = plotPixels(plotShown(fresh));
    EXPECT_EQ(none.target, 0) << "a plot before any substep";
}

}  // namespace
