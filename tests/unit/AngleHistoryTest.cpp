// The workbench plot's history: a ring of the last 5 s of substeps, and what the stage samples
// into it each substep of the active figure, whether or not the panel is drawn.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <vector>

#include "animation/Animation.h"
#include "ragdoll/RagDoll.h"
#include "session/PanelControls.h"
#include "tests/support/SceneFixture.h"
#include "workbench/AngleHistory.h"

namespace {

// Substep i of a made-up history: every axis's angle is i + axis / 100, its target minus that.
void addSubstep(AngleHistory& history, int i) {
    AngleHistory::Sample axes[AngleHistory::kAxes];
    for (int axis = 0; axis < AngleHistory::kAxes; ++axis)
        axes[axis] = {float(i) + axis / 100.f, -(float(i) + axis / 100.f)};
    history.add(axes);
}

TEST(AngleHistory, KeepsTheLastSubstepsOldestFirstForEachAxis) {
    struct Case {
        int capacity, added;
    };
    const Case cases[] = {{300, 0},   {300, 1},    {300, 299}, {300, 300},
                          {300, 301}, {300, 1000}, {1, 5},     {7, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.added) + " into " + std::to_string(c.capacity));
        AngleHistory history(c.capacity);
        for (int i = 0; i < c.added; ++i)
            addSubstep(history, i);
        const int kept = std::min(c.added, c.capacity);
        EXPECT_EQ(history.size(), kept);
        for (int axis : {0, 15, AngleHistory::kAxes - 1}) {
            std::vector<float> angles, targets;
            history.series(axis, angles, targets);
            ASSERT_EQ(int(angles.size()), kept);
            ASSERT_EQ(int(targets.size()), kept);
            for (int k = 0; k < kept; ++k) {
                const float radians = float(c.added - kept + k) + axis / 100.f;
                EXPECT_FLOAT_EQ(angles[size_t(k)], radians * SIMD_DEGS_PER_RAD) << k;
                EXPECT_FLOAT_EQ(targets[size_t(k)], -radians * SIMD_DEGS_PER_RAD) << k;
            }
        }
    }
    AngleHistory history(4);
    addSubstep(history, 0);
    std::vector<float> angles{1}, targets{1};
    history.series(AngleHistory::kAxes, angles, targets);
    EXPECT_TRUE(angles.empty() && targets.empty()) << "no such axis";
    history.clear();
    EXPECT_EQ(history.size(), 0);
    addSubstep(history, 9);
    history.series(0, angles, targets);
    ASSERT_EQ(angles.size(), 1u);
    EXPECT_FLOAT_EQ(angles[0], 9 * SIMD_DEGS_PER_RAD) << "after clear, the new substep alone";
}

// The stage's history, frame after frame of a walk: one sample a substep (up to n a frame with
// the substeps raised), 5 s of them at most, each the angle the servo inspector shows after the
// step and, where no keyframe began in the substep, its target.
TEST(AngleHistory, TheStageSamplesTheActiveFigureEachSubstepAndKeepsFiveSeconds) {
    for (int substeps : {1, 3}) {
        SCOPED_TRACE(substeps);
        SceneUnderTest scene;
        RagdollStage& stage = scene.stage;
        stage.onPanelControl(panel_control::Substeps, float(substeps));
        EXPECT_EQ(stage.angleHistory.capacity(), 300) << "5 s of 1/60 s substeps";
        stage.playAnimation(Walk);
        int taken = 0, compared = 0;
        std::vector<float> angles, targets;
        for (int frame = 0; frame < 200; ++frame) {
            const int keyframe = stage.activeFigure()->keyframeIndex;
            const HudSnapshot before = snapshotOf(stage);
            taken += stage.advanceWorld(50000);  // a slow frame
            EXPECT_EQ(stage.angleHistory.size(), std::min(taken, 300)) << frame;
            const HudSnapshot shown = snapshotOf(stage);
            for (int joint = 0; joint < JointCount; ++joint) {
                for (int axis = 0; axis < 3; ++axis) {
                    stage.angleHistory.series(AngleHistory::axisNumber(JointIndex(joint), axis),
                                              angles, targets);
                    const ServoAxis& servo = shown.joints[joint][axis];
                    // An axis that arrives is locked at its target, which the inspector then
                    // shows as its angle; the sample is the angle the solver found.
                    if (before.joints[joint][axis].locked != servo.locked ||
                        stage.activeFigure()->keyframeIndex != keyframe)
                        continue;
                    ASSERT_FLOAT_EQ(angles.back(), servo.angle * SIMD_DEGS_PER_RAD);
                    ASSERT_FLOAT_EQ(targets.back(), servo.target * SIMD_DEGS_PER_RAD);
                    ++compared;
                }
            }
        }
        EXPECT_EQ(taken, 200 * substeps);
        EXPECT_GT(compared, 200 * 15) << "most axes of most frames";
        // A spawned figure becomes the active one: its history starts anew.
        stage.requestSpawn();
        stage.advanceWorld(16667);
        ASSERT_EQ(stage.ragdolls.size(), 2);
        EXPECT_EQ(stage.angleHistory.size(), 1);
        stage.onPanelControl(panel_control::PreviousFigure, 0);
        stage.advanceWorld(16667);
        EXPECT_EQ(stage.angleHistory.size(), 1) << "the first figure's anew";
    }
}

}  // namespace
