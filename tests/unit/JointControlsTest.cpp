// The workbench's joint controls in-process: a slider's target or force, as a record of a
// replayed recording, reaches the joint's motor and limits through the animation player, clamped
// into the joint's range; "hold pose" plays the sliders' pose, which arrives and locks from every
// state a user brings the figure into.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "animation/Animation.h"
#include "animation/AnimationNames.h"
#include "animation/AnimationPlayer.h"
#include "app/DemoSession.h"
#include "app/GlutBinding.h"
#include "ragdoll/RagDoll.h"
#include "scene/JointPose.h"
#include "scene/TargetPose.h"
#include "session/HeadlessReplay.h"
#include "session/PanelControls.h"
#include "session/RecordingFormat.h"
#include "session/SessionReplay.h"
#include "session/WorldChecksum.h"
#include "tests/support/FigureStates.h"
#include "tests/support/SceneFixture.h"

namespace {

double radians(double degrees) {
    return degrees * double(SIMD_RADS_PER_DEG);
}

// The angle that the motor and limits of the figure's axis aim at: the end of the span its motor
// drives it toward, or the angle both limits hold it on.
double aimOf(const RagDoll& figure, int joint, int axis) {
    const btRotationalLimitMotor& motor = *figure.joints[joint]->getRotationalLimitMotor(axis);
    if (motor.m_enableMotor)
        return motor.m_targetVelocity >= 0 ? motor.m_hiLimit : motor.m_loLimit;
    EXPECT_EQ(motor.m_loLimit, motor.m_hiLimit) << "joint " << joint << " axis " << axis;
    return motor.m_loLimit;
}

bool moves(const RagDoll& figure, int joint, int axis) {
    const JointRange& range = *figure.jointRanges[joint];
    return range.upper[axis] - range.lower[axis] >= 1e-3f;
}

// Replays, without a window, the fresh scene's first frame, `records` at frame 1 and a second
// frame into `scene`.
void replayRecords(SceneUnderTest& scene, const std::string& records) {
    char checksum[17];
    std::snprintf(checksum, sizeof checksum, "%016llx",
                  static_cast<unsigned long long>(worldChecksum(*scene.world())));
    const std::string text = recording_format::header() + "check 0 " + checksum +
                             "\nstep 0 16666\n" + records + "step 1 16666\n";
    Recording recording;
    std::string error;
    ASSERT_TRUE(recording_format::parse(text, "s.txt", recording, error)) << error;
    DemoSession session(scene.stage);
    SessionReplay played(std::move(recording), session, glutPlatform());
    replayWithoutWindow(session, glutPlatform(), played, false);
}

TEST(JointControls, ARecordedTargetOrForceReachesTheJointsMotorWithinItsRange) {
    struct Case {
        std::string records;
        int joint, axis;
        double degrees;  // what the axis aims at after the records
        float force;     // the joint's animation force after them
    };
    const Case cases[] = {
        {"setting 1 target.RightHip.x -60\n", RightHip, 0, -60, kPoseForce},
        {"setting 1 target.LeftKnee.x 100.5\n", LeftKnee, 0, 100.5, kPoseForce},
        {"setting 1 target.PelvisSpine.z 90\n", PelvisSpine, 2, 90, kPoseForce},
        {"setting 1 target.RightShoulder.y -30\n", RightShoulder, 1, -30, kPoseForce},
        // Beyond the joint's range: its end (the hip bends forward to -120, back to 72).
        {"setting 1 target.RightHip.x 170\n", RightHip, 0, 72, kPoseForce},
        {"setting 1 target.RightHip.x -180\n", RightHip, 0, -120, kPoseForce},
        // The last of two records, and a force beside a target.
        {"setting 1 target.LeftHip.x -20\nsetting 1 target.LeftHip.x -45\n", LeftHip, 0, -45,
         kPoseForce},
        {"setting 1 force.LeftHip 250\nsetting 1 target.LeftHip.x -45\n", LeftHip, 0, -45, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        SceneUnderTest scene;
        const RagDoll& figure = *scene.stage.activeFigure();
        const Keyframe before = slidersPose(figure);
        replayRecords(scene, c.records);
        ASSERT_NE(figure.activeAnimation(), nullptr) << "the target set nothing moving";
        EXPECT_STREQ(animationName(figure.activeAnimation()), "pose");
        EXPECT_EQ(aimOf(figure, c.joint, c.axis), btScalar(radians(c.degrees)));
        const btScalar force =
            figure.joints[c.joint]->getRotationalLimitMotor(c.axis)->m_maxMotorForce;
        EXPECT_EQ(force, motorForceSetting(c.force));
        // Every other axis keeps what it aimed at.
        for (int j = 0; j < JointCount; ++j) {
            for (int axis = 0; axis < 3; ++axis) {
                if (j != c.joint || axis != c.axis) {
                    EXPECT_EQ(aimOf(figure, j, axis), before.targets[j].angles[axis])
                        << "joint " << j << " axis " << axis;
                }
            }
        }
    }
}

TEST(JointControls, WithoutAFigureTheJointsRecordsChangeNothing) {
    SceneUnderTest scene;
    scene.stage.resetScene();
    scene.stage.ragdolls.clear();
    int posed = -1;
    EXPECT_TRUE(applyJointControl(nullptr, panel_control::kHoldPose, 0, posed));
    EXPECT_TRUE(applyJointControl(nullptr, panel_control::targetControl(RightHip, 0), 10, posed));
    EXPECT_FALSE(applyJointControl(nullptr, panel_control::Gravity, 10, posed));
}

// From each state, those a user brings the figure into and those that leave it disturbed (dragged,
// shot, piled): "hold pose", then the target of the right hip's X moved to -50 as its slider
// would; each pose is reached and locked, and the figure stays in it.
std::vector<StartingState> holdPoseStates() {
    std::vector<StartingState> states = userStartingStates();
    for (StartingState& state : disturbedStartingStates())
        states.push_back(std::move(state));
    return states;
}

class HoldPose : public ::testing::TestWithParam<int> {};

// Steps until the pose animation ends (at most `limit` frames); the frames it took.
int framesUntilHeld(SceneUnderTest& scene, const RagDoll& figure, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
        if (figure.activeAnimation() == nullptr)
            return frame;
        scene.step();
    }
    return limit;
}

// Every axis that moves is locked by both limits on its target in `pose`, clamped into its range
// as the player does, and its motor is off.
void expectLockedIn(const RagDoll& figure, const Keyframe& pose) {
    for (int j = 0; j < JointCount; ++j) {
        for (int axis = 0; axis < 3; ++axis) {
            if (!moves(figure, j, axis))
                continue;
            SCOPED_TRACE("joint " + std::to_string(j) + " axis " + std::to_string(axis));
            const btRotationalLimitMotor& motor = *figure.joints[j]->getRotationalLimitMotor(axis);
            EXPECT_FALSE(motor.m_enableMotor);
            EXPECT_EQ(motor.m_loLimit, motor.m_hiLimit);
            EXPECT_EQ(motor.m_loLimit, targetAngle(pose.targets[j], *figure.jointRanges[j], axis));
        }
    }
}

TEST_P(HoldPose, ArrivesAndLocksAndSoDoesASlidersTarget) {
    const StartingState state = holdPoseStates()[size_t(GetParam())];
    SCOPED_TRACE(state.name);
    SceneUnderTest scene;
    RagDoll& figure = state.reach(scene);
    scene.stage.activeRagdoll = scene.stage.ragdolls.findLinearSearch(&figure);
    ASSERT_EQ(scene.stage.activeFigure(), &figure);

    const Keyframe pose = slidersPose(figure);
    // What the playing keyframe drives toward is the sliders' pose there.
    if (const Keyframe* keyframe = playingKeyframe(figure)) {
        for (int t = 0; t < keyframe->targets.size(); ++t) {
            const JointTarget& target = keyframe->targets[t];
            for (int axis = 0; axis < 3; ++axis) {
                if (figure.joints[target.joint]->getRotationalLimitMotor(axis)->m_enableMotor) {
                    EXPECT_EQ(pose.targets[target.joint].angles[axis],
                              targetAngle(target, *figure.jointRanges[target.joint], axis))
                        << "joint " << target.joint << " axis " << axis;
                }
            }
        }
    }
    scene.stage.onPanelControl(panel_control::kHoldPose, 0);
    EXPECT_LT(framesUntilHeld(scene, figure, 3 * kFramesPerSecond), 3 * kFramesPerSecond);
    {
        SCOPED_TRACE("hold pose");
        expectLockedIn(figure, pose);
        // Held: it stays so.
        scene.step(kFramesPerSecond);
        expectLockedIn(figure, pose);
    }

    Keyframe moved = slidersPose(figure);
    moved.targets[RightHip].angles[0] = btScalar(radians(-50));
    scene.stage.onPanelControl(panel_control::targetControl(RightHip, 0), -50);
    EXPECT_LT(framesUntilHeld(scene, figure, 3 * kFramesPerSecond), 3 * kFramesPerSecond);
    SCOPED_TRACE("the right hip's slider at -50");
    // Arrived: within the player's tolerance, or past the target.
    EXPECT_LT(figure.joints[RightHip]->getAngle(0), radians(-50) + angleTolerance);
    expectLockedIn(figure, moved);
}

INSTANTIATE_TEST_SUITE_P(FromEachState, HoldPose,
                         ::testing::ValuesIn(indicesOf(holdPoseStates().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return testNameOf(holdPoseStates()[size_t(info.param)].name);
                         });

}  // namespace
