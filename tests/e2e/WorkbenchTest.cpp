// The workbench panel in the real program, driven by real X input: F11 shows it, a click over it
// neither grabs nor shoots, a press held on its spawn button spawns, one on the substeps slider
// sets it, the wheel zooms beside it, and the sessions replay to the same dump with and without a
// window.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/StageSession.h"
#include "tests/support/PanelPicture.h"
#include "tests/support/Picture.h"
#include "tests/support/SubstepsSlider.h"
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

// The program recording its session to `recording`.
ProgramUnderTest::Options recordingTo(const std::string& recording) {
    ProgramUnderTest::Options options;
    options.arguments = {"--record", recording};
    return options;
}

// The recorded session replays, without a window and in one, to the dump `live` of the session.
void expectReplaysTo(const std::string& recording, const std::string& live) {
    EXPECT_TRUE(replayedDump(recording, false) == live)
        << "the replay without a window dumps another world";
    EXPECT_TRUE(replayedDump(recording, true) == live)
        << "the replay in a window dumps another world";
}

TEST(Workbench, F11ShowsThePanelWhichTakesItsClicksAndTheSessionReplaysExactly) {
    TemporaryFolder folder;
    const std::string recording = folder.path() + "/session.txt";
    StageSession stage(recordingTo(recording));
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
    expectReplaysTo(recording, live);
}

// A press held on the substeps slider at the place of 3 sets it there, which the slider then
// shows, and is recorded: the session, its frames' clamp raised, replays to the same dump with
// and without a window.
TEST(Workbench, APressOnTheSubstepsSliderSetsItAndTheSessionReplaysExactly) {
    TemporaryFolder folder;
    const std::string recording = folder.path() + "/session.txt";
    StageSession stage(recordingTo(recording));
    stage.program.key("e");
    stage.program.key("e");
    stage.program.key("F5");  // walk
    stage.program.key("F11");
    // Below the Joints section: the wheel over the panel scrolls down to it in this low window.
    const Picture shown = scrollPanelUntil(
        stage.program, [](const Picture& p) { return substepsGrab(p, kPanelLeft).left >= 0; });
    const SubstepsGrab one = substepsGrab(shown, kPanelLeft);
    ASSERT_GE(one.left, 0) << "no substeps slider";
    // Its grab stands at the frame's left end for 1 of 1..4.
    stage.program.moveMouse(one.xFor(3), one.y);
    stage.program.mouseDown(kLeftButton);
    const Picture set = pictureUntil(
        stage.program,
        [&](const Picture& p) { return substepsGrab(p, kPanelLeft).left > one.left; }, 30);
    stage.program.mouseUp(kLeftButton);
    const SubstepsGrab grab = substepsGrab(set, kPanelLeft);
    EXPECT_NEAR(grab.left, one.left + 2 * (one.right - one.left), 4) << "the slider shows no 3";
    // Some seconds of walking with the clamp raised, then the dump to compare.
    stage.waitForWorldSeconds(2);
    const LoadedDump walked = stage.dump();
    EXPECT_EQ(StageSession::figureCount(walked), 3);
    const std::string live = fileBytes(stage.program.dumpPath());
    stage.program.key("q");
    ASSERT_EQ(stage.program.waitForExit(), 0) << stage.program.stderrText();

    const std::string text = fileBytes(recording);
    EXPECT_NE(text.find(" substeps 3\n"), std::string::npos) << "the setting is not recorded";
    expectReplaysTo(recording, live);
}

}  // namespace
