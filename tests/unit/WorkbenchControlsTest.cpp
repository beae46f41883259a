// The workbench panel's side of a session, in-process: its changes as records of a recording reach
// the world when replayed (the same path as live), and the mouse events that it takes are
// recorded as its own and never reach the grab, the shots or the camera, while the wheel zooms
// everywhere else.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "animation/Animation.h"
#include "app/DemoSession.h"
#include "app/GlutBinding.h"
#include "app/InputCodes.h"
#include "ragdoll/RagDoll.h"
#include "session/HeadlessReplay.h"
#include "session/RecordingFormat.h"
#include "session/SessionLoop.h"
#include "session/SessionRecorder.h"
#include "session/SessionReplay.h"
#include "session/WorldChecksum.h"
#include "tests/support/RecordedScene.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using Kind = InputEvent::Kind;

// A recording of a fresh scene: its first frame, then `records` at frame 1 and two more frames.
std::string recordingWith(const std::string& records) {
    SceneUnderTest fresh;
    char checksum[17];
    std::snprintf(checksum, sizeof checksum, "%016llx",
                  static_cast<unsigned long long>(worldChecksum(*fresh.world())));
    return recording_format::header() + "check 0 " + checksum + "\nstep 0 16666\n" + records +
           "step 1 16666\nstep 2 16666\n";
}

// Replays `text` into `scene` without a window; the replay's summary.
std::string replayInto(SceneUnderTest& scene, const std::string& text) {
    Recording recording;
    std::string error;
    if (!recording_format::parse(text, "s.txt", recording, error))
        return error;
    DemoSession session(scene.stage);
    SessionReplay played(std::move(recording), session, glutPlatform());
    replayWithoutWindow(session, glutPlatform(), played, false);
    return played.summary();
}

TEST(WorkbenchControls, EachRecordedChangeReachesTheWorldWhenReplayed) {
    struct Case {
        const char* records;
        std::function<bool(const RagdollStage&)> holds;
    };
    const Case cases[] = {
        {"setting 1 gravity -9.5\n",
         [](const RagdollStage& s) { return s.dynamicsWorld->getGravity().y() == -9.5f; }},
        {"setting 1 iterations 25\n",
         [](const RagdollStage& s) {
             return s.dynamicsWorld->getSolverInfo().m_numIterations == 25;
         }},
        {"button 1 spawn\n", [](const RagdollStage& s) { return s.ragdolls.size() == 2; }},
        {"button 1 spawn\nbutton 1 next\n",
         [](const RagdollStage& s) { return s.activeRagdoll == 0 && s.ragdolls.size() == 2; }},
        {"button 1 next\n", [](const RagdollStage& s) { return s.activeRagdoll == 0; }},
        {"button 1 previous\nbutton 1 spawn\n",
         [](const RagdollStage& s) { return s.activeRagdoll == 1; }},
        {"setting 1 play 5\n",
         [](const RagdollStage& s) { return s.activeFigure()->activeAnimation() == Walk; }},
        {"setting 1 play 3\n",
         [](const RagdollStage& s) { return s.activeFigure()->activeAnimation() == Jump; }},
        {"button 1 shadows\n", [](const RagdollStage& s) { return !s.shadowsEnabled; }},
        {"button 1 targetpose\n", [](const RagdollStage& s) { return s.showTargetPose; }},
        {"button 1 slower\nbutton 1 slower\n",
         [](const RagdollStage& s) { return s.overlays.slowMotion.getDivisor() == 4; }},
        {"button 1 pause\n", [](const RagdollStage& s) { return s.idle; }},
        {"setting 1 substeps 3\n", [](const RagdollStage& s) { return s.substepsPerFrame == 3; }},
        {"setting 1 plot 4\n", [](const RagdollStage& s) { return s.plottedAxis == 4; }},
        // F11 shows the panel without a window, and no ImGui is made for it.
        {"specialup 1 11 0 0 0\n",
         [](const RagdollStage& s) { return s.workbench.shown() && !s.workbench.hasContext(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        SceneUnderTest scene;
        const std::string said = replayInto(scene, recordingWith(c.records));
        EXPECT_NE(said.find("s.txt: 3 frames replayed"), std::string::npos) << said;
        EXPECT_TRUE(c.holds(scene.stage));
    }
    // Without its record, none of it happens: the scene as it starts.
    SceneUnderTest scene;
    replayInto(scene, recordingWith(""));
    EXPECT_EQ(scene.world()->getGravity().y(), -30.f);
    EXPECT_EQ(scene.world()->getSolverInfo().m_numIterations, 10);
    EXPECT_EQ(scene.stage.ragdolls.size(), 1);
    EXPECT_EQ(scene.stage.activeFigure()->activeAnimation(), nullptr);
    EXPECT_FALSE(scene.stage.showTargetPose);
    EXPECT_EQ(scene.stage.substepsPerFrame, 1);
}

// A live session with the panel shown (F11), recorded.
class PanelMouse : public ::testing::Test, protected RecordedScene {
protected:
    void SetUp() override {
        scene.stage.onReshape(640, 480);
        ASSERT_TRUE(opened);
    }
    void input(Kind kind, std::initializer_list<int> values) {
        InputEvent event;
        event.kind = kind;
        int i = 0;
        for (int value : values)
            event.values[i++] = value;
        loop.input(event);
    }
    void click(int button, int x, int y) {
        input(Kind::Mouse, {button, input::kPressed, x, y});
        input(Kind::Mouse, {button, 1, x, y});
    }
    int bodies() const { return scene.world()->getNumCollisionObjects(); }
    float distance() const { return scene.stage.camera().getViewDistance(); }
};

TEST_F(PanelMouse, OverThePanelNoShotNoZoomAndTheRecordSaysSoElsewhereTheWorldTakesIt) {
    const int panelX = Workbench::leftEdge(640) + 20;
    const int sceneX = Workbench::leftEdge(640) - 20;
    // Hidden: the wheel zooms anywhere, a right click shoots anywhere.
    float before = distance();
    click(input::kWheelUpButton, panelX, 300);
    EXPECT_LT(distance(), before);
    before = distance();
    click(input::kWheelUpButton + 1, panelX, 300);
    EXPECT_GT(distance(), before);
    int count = bodies();
    click(input::kRightButton, panelX, 300);
    EXPECT_EQ(bodies(), count + 1);

    input(Kind::SpecialUp, {input::kKeyF11, 0, 0});
    ASSERT_TRUE(scene.stage.workbench.shown());
    count = bodies();
    before = distance();
    click(input::kRightButton, panelX, 300);
    click(input::kWheelUpButton, panelX, 300);
    EXPECT_EQ(bodies(), count) << "a shot through the panel";
    EXPECT_EQ(distance(), before) << "a zoom through the panel";
    // Beside the panel, as ever.
    click(input::kRightButton, sceneX, 300);
    click(input::kWheelUpButton, sceneX, 300);
    EXPECT_EQ(bodies(), count + 1);
    EXPECT_LT(distance(), before);
    // A press outside that is let go over the panel is the world's: the release ends its drag.
    input(Kind::Mouse, {input::kLeftButton, input::kPressed, sceneX, 300});
    input(Kind::Mouse, {input::kLeftButton, 1, panelX, 300});

    loop.finish();
    const std::string text = fileBytes(folder.path() + "/s.txt");
    const std::string panel = std::to_string(panelX), beside = std::to_string(sceneX);
    for (const std::string& record :
         {"mouse 0 3 0 " + panel + " 300 0 0\n", "mouse 0 2 0 " + panel + " 300 0 1\n",
          "mouse 0 2 1 " + panel + " 300 0 1\n", "mouse 0 3 0 " + panel + " 300 0 1\n",
          "mouse 0 2 0 " + beside + " 300 0 0\n", "mouse 0 0 1 " + panel + " 300 0 0\n"})
        EXPECT_NE(text.find("\n" + record), std::string::npos) << record << text;
}

}  // namespace
