// Every animation started from a state that leaves the joints far from their targets or outside
// their ranges: 20 s of it in the real scene, then the pose and the keyframe it waits in.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "animation/Animation.h"
#include "ragdoll/RagDoll.h"
#include "tests/support/FigureStates.h"
#include "tests/support/RangeExcess.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/WaitingAxes.h"

namespace {

constexpr int kFrames = 20 * kFramesPerSecond;

// Ends at most this far outside any joint's range, degrees.
constexpr float kOutsideRange = 20.f;

// A keyframe may wait only on a limb that the stairs, the bench, another figure or a box holds;
// a non-looping animation otherwise ends, and a looping one keeps cycling.
class FromDisturbedState : public ::testing::TestWithParam<int> {};

TEST_P(FromDisturbedState, EveryAnimationArrivesUnlessHeldAndEndsWithinTheJointsRanges) {
    const StartingState state = disturbedStartingStates()[GetParam()];
    for (const NamedAnimation& played : kBuiltinAnimations) {
        SCOPED_TRACE(state.name + ", then " + played.name);
        SceneUnderTest scene;
        RagDoll& figure = state.reach(scene);
        const Outcome outcome = playFrom(scene, figure, *played.animation, kFrames);
        if (stalled(outcome, *played.animation)) {
            const std::vector<WaitingAxis> axes = waitingAxes(scene, figure);
            EXPECT_TRUE(heldBySomething(axes))
                << "waits in keyframe " << outcome.keyframe << " on " << describe(axes);
        }
        const JointExcess excess = farthestOutsideRange(figure);
        EXPECT_LT(excess.degrees, kOutsideRange) << "joint " << int(excess.joint);
    }
}

std::string stateName(const ::testing::TestParamInfo<int>& info) {
    return testNameOf(disturbedStartingStates()[info.param].name);
}

INSTANTIATE_TEST_SUITE_P(Figure, FromDisturbedState,
                         ::testing::ValuesIn(indicesOf(disturbedStartingStates().size())),
                         stateName);

}  // namespace
