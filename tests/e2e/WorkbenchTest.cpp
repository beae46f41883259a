// The workbench panel in the real program, driven by real X input: F11 shows it, a click over it
// neither grabs nor shoots, a press held on its spawn button spawns, the wheel zooms beside it, and
// the session replays to the same dump with and without a window.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/StageSession.h"
#include "tests/support/PanelPicture.h"
#include "tests/support/Picture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

constexpr int kLeftButton = 1;  // X button numbers
constexpr int kRightButton = 3;
constexpr int kWheelDown = 5;
constexpr float kZoomStep = 0.4f;      // PAGE DOWN's step of the view distance
constexpr int kPanelLeft = 640 - 300;  // the panel's left edge in the 640 pixels wide window

bool blue(const Picture::Colour& c) {
    return c.b > c.r + 40 && c.b > 60;
}

// The centres of the buttons of the panel's first row of buttons (previous, next, spawn, reset):
// the first row across the panel with four or more runs of a button's blue and none as long as a
// header's band.
std::vector<std::pair<int, int>> firstButtonRow(const Picture& picture) {
    for (int y = 0; y < picture.height; ++y) {
        std::vector<std::pair<int, int>> centres;
        bool band = false;
        int start = -1;
        for (int x = kPanelLeft; x <= picture.width; ++x) {
            const bool inside = x < picture.width && blue(picture.at(x, y));
            if (inside && start < 0)
                start = x;
            if (!inside && start >= 0) {
                band = band || x - start >= 120;
                if (x - start >= 20 && x - start < 120)
                    centres.push_back({(start + x) / 2, y + 5});
                start = -1;
            }
        }
        if (!band && centres.size() >= 4)
            return centres;
    }
    return {};
}

TEST(Workbench, F11ShowsThePanelWhichTakesItsClicksAndTheSessionReplaysExactly) {
    TemporaryFolder folder;
    const std::string recording = folder.path() + "/session.txt";
    ProgramUnderTest::Options options;
    options.arguments = {"--record", recording};
    StageSession stage(options);
    const LoadedDump start = stage.dump();

    stage.program.key("F11");
    const Picture shown = pictureUntil(
        stage.program, [](const Picture& p) { return firstButtonRow(p).size() >= 4; }, 30);
    const std::vector<std::pair<int, int>> buttons = firstButtonRow(shown);
    ASSERT_GE(buttons.size(), 4u) << "F11 showed no panel";
    // The active figure's marker, yellow above its head.
    int marker = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < kPanelLeft; ++x) {
            const Picture::Colour c = shown.at(x, y);
            marker += c.r > 230 && c.g > 200 && c.b < 40;
        }
    EXPECT_GT(marker, 20) << "no marker over the active figure";

    // Clicks on the panel's empty ground: no shot, no grab.
    stage.program.click(kRightButton, kPanelLeft + 150, 450);
    stage.program.click(kLeftButton, kPanelLeft + 150, 450);
    stage.program.moveMouse(kPanelLeft + 150, 440);
    stage.program.mouseDown(kLeftButton);
    const LoadedDump clicked = stage.dump();
    stage.program.mouseUp(kLeftButton);
    EXPECT_EQ(clicked.bodies.size(), start.bodies.size()) << "a shot through the panel";
    EXPECT_EQ(clicked.constraints, start.constraints) << "a grab through the panel";

    // Spawn, held until the panel shows the button pressed.
    const std::pair<int, int> spawn = buttons[2];
    stage.program.moveMouse(spawn.first, spawn.second);
    stage.program.mouseDown(kLeftButton);
    const Picture held = pictureUntil(
        stage.program,
        [&](const Picture& p) {
            const Picture::Colour c = p.at(spawn.first, spawn.second - 5);
            return blue(c) && c.r < 40 && c.b > 200;  // the pressed button's colour
        },
        30);
    stage.program.mouseUp(kLeftButton);
    const LoadedDump spawned =
        stage.dumpUntil([](const LoadedDump& d) { return StageSession::figureCount(d) == 2; }, 30);
    EXPECT_EQ(StageSession::figureCount(spawned), 2) << "the spawn button did not spawn";

    // The wheel beside the panel zooms out, by PAGE DOWN's step a notch; the camera follows the
    // new figure.
    const float near = stage.view(1).distance;
    stage.program.click(kWheelDown, 100, 300);
    stage.program.click(kWheelDown, 100, 300);
    const float far = stage.view(1).distance;
    EXPECT_NEAR(far, near + 2 * kZoomStep, 0.01f) << "the wheel did not zoom";
    stage.resume();
    stage.dump();
    const std::string live = fileBytes(stage.program.dumpPath());
    stage.program.key("q");
    ASSERT_EQ(stage.program.waitForExit(), 0) << stage.program.stderrText();

    const std::string text = fileBytes(recording);
    EXPECT_NE(text.find("\nbutton "), std::string::npos) << "the spawn is not recorded";
    EXPECT_NE(text.find(" 1\nmouse "), std::string::npos) << "no mouse record of the panel's";
    EXPECT_TRUE(replayedDump(recording, false) == live)
        << "the replay without a window dumps another world";
    EXPECT_TRUE(replayedDump(recording, true) == live)
        << "the replay in a window dumps another world";
}

}  // namespace
