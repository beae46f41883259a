// The workbench's Joints section in a real window, driven through the program's loop by the
// session's own mouse events: a press held on a joint's slider is recorded as that axis's target,
// within the joint's range, and the figure's motor aims there; the force slider and "hold pose"
// are recorded as theirs.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "animation/AnimationNames.h"
#include "animation/AnimationPlayer.h"
#include "app/InputCodes.h"
#include "ragdoll/RagDoll.h"
#include "scene/JointPose.h"
#include "session/PanelControls.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/window/PanelSession.h"

namespace {

// The panel shown.
class JointsSession : public PanelSession {
protected:
    void SetUp() override {
        PanelSession::SetUp();
        InputEvent f11;
        f11.kind = InputEvent::Kind::SpecialUp;
        f11.values[0] = input::kKeyF11;
        loop.input(f11);
        loop.idle();
    }
    // Pressed at `at` for `frames` frames, then let go and a frame drawn.
    void hold(std::pair<int, int> at, int frames) {
        mouse(input::kPressed, at);
        for (int i = 0; i < frames; ++i)
            loop.idle();
        mouse(1, at);
        loop.idle();
    }
    // The recording's `setting` and `button` records of the panel, without their frames.
    std::string panelRecords() {
        const std::string text = fileBytes(folder.path() + "/s.txt");
        std::string records;
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end - at);
            if (line.rfind("setting ", 0) == 0 || line.rfind("button ", 0) == 0) {
                const size_t first = line.find(' '), second = line.find(' ', first + 1);
                records += line.substr(0, first) + line.substr(second) + "\n";
            }
            at = end + 1;
        }
        return records;
    }
};

double degreesOf(btScalar radians) {
    return double(radians) * double(SIMD_DEGS_PER_RAD);
}

TEST_F(JointsSession, APressOnAnAxisSliderIsRecordedAsItsTargetWithinTheRangeAndTheMotorAimsThere) {
    // The section shows the first joint: the waist, whose X bends -36..36 degrees.
    struct Case {
        float fraction;  // of the slider's width
        double degrees;  // the target recorded
        double within;
    };
    const Case cases[] = {{0.25f, -18, 2}, {0.75f, 18, 2}, {0.f, -36, 1e-4}, {1.f, 36, 1e-4}};
    std::string expected;
    const RagDoll& figure = *scene.stage.activeFigure();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        const std::pair<int, int> at = scene.stage.workbench.sliderAt(
            panel_control::targetControl(PelvisSpine, 0), c.fraction);
        ASSERT_GT(at.first, Workbench::leftEdge(gl_window::kWidth));
        ASSERT_LT(at.second, gl_window::kHeight);
        hold(at, 3);
        const Keyframe pose = slidersPose(figure);
        const double target = degreesOf(pose.targets[PelvisSpine].angles[0]);
        EXPECT_NEAR(target, c.degrees, c.within);
        // One record for the press held three frames: the slider shows the pose it made.
        char record[64];
        std::snprintf(record, sizeof record, "setting target.PelvisSpine.x %g\n", target);
        expected += record;
        EXPECT_EQ(panelRecords(), expected);
    }
    EXPECT_STREQ(animationName(figure.activeAnimation()), "pose");
}

TEST_F(JointsSession, TheForceSliderAndHoldPoseAreRecordedAsTheJointsAndReachItsMotors) {
    const RagDoll& figure = *scene.stage.activeFigure();
    hold(scene.stage.workbench.sliderAt(panel_control::forceControl(PelvisSpine), 1.f), 3);
    EXPECT_EQ(panelRecords(), "setting force.PelvisSpine 1000000000\n");
    EXPECT_EQ(figure.joints[PelvisSpine]->getRotationalLimitMotor(0)->m_maxMotorForce,
              motorForceSetting(1e9f));
    hold(scene.stage.workbench.buttonAt(panel_control::kHoldPose), 1);
    EXPECT_EQ(panelRecords(), "setting force.PelvisSpine 1000000000\nbutton holdpose\n");
}

}  // namespace

namespace {

TEST_F(JointsSession,
       TheJointChosenInItsBoxOrChangedLastShowsItsSlidersAndTheChoiceChangesNoWorld) {
    Workbench& panel = scene.stage.workbench;
    ASSERT_EQ(panel.jointChoiceAt(RightHip).first, -1) << "the box is open before a click";
    hold(panel.jointChoiceAt(-1), 1);
    loop.idle();  // a popup's first frame measures it, the next places it
    const std::pair<int, int> rightHip = panel.jointChoiceAt(RightHip);
    ASSERT_GT(rightHip.first, Workbench::leftEdge(gl_window::kWidth)) << "the box did not open";
    hold(rightHip, 1);
    loop.idle();
    EXPECT_EQ(panel.jointChoiceAt(RightHip).first, -1) << "the box stays open";
    EXPECT_EQ(panelRecords(), "") << "the choice changed the world";
    // The right hip's axes that move: X and Z (its Y is held).
    EXPECT_EQ(panel.sliderAt(panel_control::targetControl(PelvisSpine, 0), 0).first, -1);
    EXPECT_NE(panel.sliderAt(panel_control::targetControl(RightHip, 0), 0).first, -1);
    EXPECT_EQ(panel.sliderAt(panel_control::targetControl(RightHip, 1), 0).first, -1);
    EXPECT_NE(panel.sliderAt(panel_control::targetControl(RightHip, 2), 0).first, -1);
    hold(panel.sliderAt(panel_control::targetControl(RightHip, 0), 0), 1);
    hold(panel.sliderAt(panel_control::forceControl(RightHip), 0), 1);
    EXPECT_EQ(panelRecords(), "setting target.RightHip.x -120\nsetting force.RightHip 1\n");

    // A change of another joint, as a replay makes it, shows that joint.
    scene.stage.onPanelControl(panel_control::targetControl(LeftKnee, 0), 30);
    loop.idle();
    EXPECT_NE(panel.sliderAt(panel_control::targetControl(LeftKnee, 0), 0).first, -1);
    EXPECT_EQ(panel.sliderAt(panel_control::targetControl(RightHip, 0), 0).first, -1);
}

}  // namespace
