// What the figures do in the real scene, stepped at the program's fixed 1/60 s: standing, every
// built-in animation played to its end through the real player, and every animation started
// from the states a user reaches in the first minute.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "animation/Animation.h"
#include "ragdoll/RagDoll.h"
#include "tests/support/FigureStates.h"
#include "tests/support/SceneFixture.h"
#include "tests/unit/FigureProbe.h"

namespace {

// A figure standing on the ground at scale 5: measured 4.82 (pelvis) and 8.45 (head).
constexpr float kStandingPelvis = 4.82f;
constexpr float kStandingHead = 8.45f;

void record(const char* key, float value) {
    ::testing::Test::RecordProperty(key, std::to_string(value));
}

// The head straight above the pelvis, at least `rise` higher.
void expectUpright(const RagDoll& figure, float rise = 3.0f) {
    const btVector3 pelvis = centreOf(figure, Pelvis);
    const btVector3 head = centreOf(figure, Head);
    EXPECT_GT(head.y() - pelvis.y(), rise);
    EXPECT_LT(btVector3(head.x() - pelvis.x(), 0, head.z() - pelvis.z()).length(), 1.0f);
}

void expectRestPose(const RagDoll& figure) {
    EXPECT_NEAR(heightOf(figure, Pelvis), kStandingPelvis, 0.25f);
    EXPECT_NEAR(heightOf(figure, Head), kStandingHead, 0.25f);
    expectUpright(figure, 3.3f);
    // Arms hanging down by the sides, hands well below the shoulders.
    for (BodyPart hand : {LeftLowerArm, RightLowerArm}) {
        EXPECT_LT(heightOf(figure, hand), heightOf(figure, Spine) - 1.0f);
        const float out = std::abs(centreOf(figure, hand).x() - centreOf(figure, Pelvis).x());
        EXPECT_GT(out, 1.0f);
        EXPECT_LT(out, 2.0f);
    }
    for (int j = 0; j < JointCount; ++j) {
        for (int axis = 0; axis < 3; ++axis) {
            const JointIndex joint = JointIndex(j);
            const btRotationalLimitMotor& motor = motorOf(figure, joint, axis);
            EXPECT_FALSE(motor.m_enableMotor) << j << "/" << axis;
            EXPECT_EQ(motor.m_loLimit, restAngleOf(joint, axis)) << j << "/" << axis;
            EXPECT_EQ(motor.m_hiLimit, restAngleOf(joint, axis)) << j << "/" << axis;
            EXPECT_NEAR(angleOf(figure, joint, axis), restAngleOf(joint, axis), 0.05f)
                << j << "/" << axis;
        }
    }
}

// Steps until the figure's animation has ended, at most `seconds`; returns the frames taken.
int stepUntilIdle(SceneUnderTest& scene, const RagDoll& figure, float seconds) {
    int frames = 0;
    while (figure.playing && frames < seconds * kFramesPerSecond) {
        scene.step();
        ++frames;
    }
    return frames;
}

class Figure : public ::testing::Test {
protected:
    // A figure of its own at `place`, standing after two seconds.
    RagDoll& standingAt(const btVector3& place) {
        auto* figure = new RagDoll(scene.world(), place, RagdollStage::kSpawnScale);
        scene.step(2 * kFramesPerSecond);
        return *figure;
    }

    SceneUnderTest scene;
    RagDoll& first = *scene.stage.ragdolls[0];
};

TEST_F(Figure, TheFirstFigureLandsAndStandsInItsRestPose) {
    EXPECT_NEAR(heightOf(first, Pelvis), 15.f, 1e-4f);  // spawned in the air
    scene.step(3 * kFramesPerSecond);
    record("standing_pelvis", heightOf(first, Pelvis));
    record("standing_head", heightOf(first, Head));
    expectRestPose(first);
    // And stays there.
    const btVector3 pelvis = centreOf(first, Pelvis);
    scene.step(5 * kFramesPerSecond);
    EXPECT_LT(centreOf(first, Pelvis).distance(pelvis), 0.1f);
    EXPECT_FALSE(first.playing);
}

TEST_F(Figure, WalkCarriesItForwardAlongItsFacingWhileUpright) {
    scene.step(2 * kFramesPerSecond);
    const btVector3 start = centreOf(first, Pelvis);
    ASSERT_TRUE(first.play(Walk));
    float lowestPelvis = kStandingPelvis, leastRise = 10;
    for (int frame = 0; frame < 10 * kFramesPerSecond; ++frame) {
        scene.step();
        lowestPelvis = std::min(lowestPelvis, heightOf(first, Pelvis));
        leastRise = std::min(leastRise, heightOf(first, Head) - heightOf(first, Pelvis));
    }
    const btVector3 moved = centreOf(first, Pelvis) - start;
    record("walk_forward_10s", -moved.z());
    record("walk_sideways_10s", moved.x());
    record("walk_lowest_pelvis", lowestPelvis);
    EXPECT_GT(-moved.z(), 20.f);  // forward is -z at spawn
    EXPECT_LT(std::abs(moved.x()), -moved.z() / 2);
    EXPECT_GT(lowestPelvis, 3.8f);
    EXPECT_GT(leastRise, 3.0f);
    EXPECT_TRUE(first.playing);  // it loops
    expectUpright(first);
}

TEST_F(Figure, SitDownOnTheBenchBringsThePelvisToTheSeat) {
    // In front of the bench, its seat behind the figure: seat top at 2.035, from z 18.85 to 21.15.
    RagDoll& figure = standingAt(btVector3(-20, 0.5f, 18.5f));
    ASSERT_NEAR(heightOf(figure, Pelvis), kStandingPelvis, 0.25f);
    ASSERT_TRUE(figure.play(SitDown));
    const int frames = stepUntilIdle(scene, figure, 5);
    scene.step(kFramesPerSecond);
    record("sit_bench_seconds", float(frames) / kFramesPerSecond);
    record("sit_bench_pelvis", heightOf(figure, Pelvis));
    EXPECT_FALSE(figure.playing);
    // Resting on the seat: seat top plus half the pelvis's length (1.25).
    EXPECT_NEAR(heightOf(figure, Pelvis), 2.035f + 1.25f, 0.3f);
    EXPECT_GT(centreOf(figure, Pelvis).z(), 18.85f);
    EXPECT_LT(centreOf(figure, Pelvis).z(), 21.15f);
    expectUpright(figure);
    for (JointIndex leg : {RightHip, LeftHip})
        EXPECT_NEAR(angleOf(figure, leg, 0), -1.5707964f, 0.1f);
    for (JointIndex leg : {RightKnee, LeftKnee})
        EXPECT_NEAR(angleOf(figure, leg, 0), 1.5707964f, 0.1f);
}

TEST_F(Figure, StandUpAfterSitDownBringsItBackUp) {
    scene.step(2 * kFramesPerSecond);
    ASSERT_TRUE(first.play(SitDown));
    stepUntilIdle(scene, first, 5);
    scene.step(kFramesPerSecond / 2);
    const float squat = heightOf(first, Pelvis);
    record("sit_floor_pelvis", squat);
    ASSERT_LT(squat, 2.8f);

    // StandUp's force is small (20): it lifts the whole figure only at its full strength.
    ASSERT_TRUE(first.play(StandUp));
    const int frames = stepUntilIdle(scene, first, 3);
    scene.step(kFramesPerSecond);
    record("stand_up_seconds", float(frames) / kFramesPerSecond);
    record("stand_up_pelvis", heightOf(first, Pelvis));
    EXPECT_FALSE(first.playing);
    EXPECT_LT(frames, 2 * kFramesPerSecond);
    expectRestPose(first);
}

TEST_F(Figure, JumpLiftsThePelvisClearlyAboveItsStandingHeight) {
    scene.step(2 * kFramesPerSecond);
    ASSERT_TRUE(first.play(Jump));
    float highest = 0, lowest = kStandingPelvis;
    int frame = 0;
    for (; frame < 4 * kFramesPerSecond; ++frame) {
        scene.step();
        highest = std::max(highest, heightOf(first, Pelvis));
        lowest = std::min(lowest, heightOf(first, Pelvis));
    }
    record("jump_crouch_pelvis", lowest);
    record("jump_highest_pelvis", highest);
    EXPECT_LT(lowest, kStandingPelvis - 1.5f);   // the crouch
    EXPECT_GT(highest, kStandingPelvis + 3.0f);  // the leap
    EXPECT_FALSE(first.playing);
    EXPECT_EQ(first.keyframeIndex, 2);
    // Back on its feet with straight legs.
    EXPECT_NEAR(heightOf(first, Pelvis), kStandingPelvis, 0.3f);
    expectUpright(first);
}

TEST_F(Figure, ClimbStairsTakesItUpTheSteps) {
    // In front of the near run of the stairs, which rises toward -z in steps of 1.33.
    RagDoll& figure = standingAt(btVector3(20, 0.5f, 67));
    ASSERT_NEAR(heightOf(figure, Pelvis), kStandingPelvis, 0.25f);
    ASSERT_TRUE(figure.play(ClimbStairs));
    float highest = 0;
    for (int frame = 0; frame < 12 * kFramesPerSecond; ++frame) {
        scene.step();
        highest = std::max(highest, heightOf(figure, Pelvis));
    }
    record("climb_highest_pelvis", highest);
    record("climb_end_pelvis", heightOf(figure, Pelvis));
    record("climb_end_z", centreOf(figure, Pelvis).z());
    // At least six steps (8 units) above the ground.
    EXPECT_GT(highest, kStandingPelvis + 8.f);
    EXPECT_GT(heightOf(figure, Pelvis), kStandingPelvis + 6.f);
    EXPECT_TRUE(figure.playing);
    expectUpright(figure);
}

TEST_F(Figure, GymEndsBackInTheRestPose) {
    scene.step(2 * kFramesPerSecond);
    ASSERT_TRUE(first.play(Gym));
    float highestHand = 0;
    int frames = 0;
    while (first.playing && frames < 10 * kFramesPerSecond) {
        scene.step();
        ++frames;
        highestHand = std::max(highestHand, heightOf(first, LeftLowerArm));
    }
    scene.step(kFramesPerSecond);
    record("gym_seconds", float(frames) / kFramesPerSecond);
    record("gym_highest_left_hand", highestHand);
    EXPECT_FALSE(first.playing);
    EXPECT_EQ(first.keyframeIndex, 5);
    EXPECT_GT(highestHand, kStandingHead);  // the arms were raised above the head
    expectRestPose(first);
}

TEST_F(Figure, AKneeTargetBeyondItsRangeDrivesToTheLimitAndLocksThere) {
    scene.step(2 * kFramesPerSecond);
    Animation bend;
    Keyframe keyframe(0.85f);
    keyframe.targets.push_back(JointTarget(RightKnee, btVector3(2.268928f, 0, 0), 100000));
    bend.keyframes.push_back(keyframe);
    ASSERT_TRUE(first.play(&bend));
    EXPECT_EQ(motorOf(first, RightKnee, 0).m_hiLimit, 2.1991148f);
    const int frames = stepUntilIdle(scene, first, 5);
    EXPECT_LT(frames, 5 * kFramesPerSecond);
    const btRotationalLimitMotor& knee = motorOf(first, RightKnee, 0);
    EXPECT_FALSE(knee.m_enableMotor);
    EXPECT_EQ(knee.m_loLimit, 2.1991148f);
    EXPECT_EQ(knee.m_hiLimit, 2.1991148f);
    scene.step(kFramesPerSecond / 2);
    EXPECT_NEAR(angleOf(first, RightKnee, 0), 2.1991148f, 0.1f);
}

// A jump in place lands facing about the way it took off, wherever the figure stands: the first
// figure at the spawn point, or a figure alone elsewhere. (A leg axis that lies beyond the far end
// of the span its keyframe opens would be held by a one-sided limit row instead of being driven,
// and the push-off would turn the figure by up to 130 degrees at the spawn point.)
TEST_F(Figure, AJumpInPlaceHardlyTurnsTheFigure) {
    const struct {
        const char* name;
        float x, z;
    } spots[] = {{"spawn", 0, 0},
                 {"(-10, 0)", -10, 0},
                 {"(30, -20)", 30, -20},
                 {"(0, -20)", 0, -20},
                 {"(-40, 40)", -40, 40}};
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.name);
        SceneUnderTest alone;
        RagDoll& figure = spot.name == std::string("spawn")
                              ? standingAtSpawn(alone)
                              : standingAloneAt(alone, spot.x, spot.z);
        const Outcome jump = playFrom(alone, figure, Jump, 600);
        EXPECT_TRUE(jump.finished);
        EXPECT_LT(std::abs(jump.headingChange), 30.f);
    }
}

// From every starting state of the table, each non-looping animation reaches its end within
// 600 frames (10 s) and upright where it ends standing; the looping ones keep cycling.
class FromUserState : public ::testing::TestWithParam<int> {};

TEST_P(FromUserState, EveryAnimationFinishesOrKeepsCycling) {
    const StartingState state = userStartingStates()[GetParam()];
    for (const NamedAnimation& played : kBuiltinAnimations) {
        SCOPED_TRACE(state.name + ", then " + played.name);
        SceneUnderTest scene;
        RagDoll& figure = state.reach(scene);
        const Outcome outcome = playFrom(scene, figure, *played.animation, 600);
        if ((*played.animation)->loop) {
            EXPECT_GE(outcome.loops, 3);
            EXPECT_GT(outcome.lastLoopFrame, 600 - 2 * kFramesPerSecond);
            continue;
        }
        EXPECT_TRUE(outcome.finished) << "left in keyframe " << outcome.keyframe;
        EXPECT_EQ(outcome.keyframe, (*played.animation)->keyframes.size() - 1);
        if (*played.animation == Gym || *played.animation == StandUp) {
            EXPECT_NEAR(outcome.pelvisHeight, kStandingPelvis, 0.3f);
            EXPECT_GT(outcome.headHeight - outcome.pelvisHeight, 3.3f);
        }
    }
}

std::string stateName(const ::testing::TestParamInfo<int>& info) {
    return testNameOf(userStartingStates()[info.param].name);
}

INSTANTIATE_TEST_SUITE_P(Figure, FromUserState,
                         ::testing::ValuesIn(indicesOf(userStartingStates().size())), stateName);

}  // namespace
