#include <gtest/gtest.h>

#include <LinearMath/btMatrix3x3.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/e2e/StageSession.h"

namespace {

// The first figure's ten joints are the first ten constraints of the world.
std::vector<DumpedConstraint> jointsOf(const LoadedDump& dump) {
    return std::vector<DumpedConstraint>(dump.constraintRecords.begin(),
                                         dump.constraintRecords.begin() + JointCount);
}

bool sameLimits(const std::vector<DumpedConstraint>& a, const std::vector<DumpedConstraint>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].angularLower != b[i].angularLower || a[i].angularUpper != b[i].angularUpper)
            return false;
    }
    return true;
}

// Where the figure faces: its -z axis turned by the pelvis's heading.
btVector3 facing(const DumpedBody& pelvis) {
    return btMatrix3x3(pelvis.rotation) * btVector3(0, 0, -1);
}

TEST(FigureKeys, FunctionKeysStartTheirAnimationOnReleaseOnly) {
    StageSession stage;
    const float standing = StageSession::body(stage.dump(), 0, Pelvis).position.y();

    // While paused nothing moves, so whatever changes on the joints is what a key started.
    stage.pause();
    for (const char* key : {"F3", "F4", "F5", "F6", "F1"}) {
        SCOPED_TRACE(key);
        const std::vector<DumpedConstraint> before = jointsOf(stage.dump());
        stage.program.keyDown(key);
        EXPECT_TRUE(sameLimits(jointsOf(stage.dump()), before)) << "started on the press";
        stage.program.keyUp(key);
        EXPECT_FALSE(sameLimits(jointsOf(stage.dump()), before)) << "not started on the release";
    }

    // F1 was last: the figure sits down.
    stage.resume();
    const LoadedDump sitting = stage.dumpUntil(
        [&](const LoadedDump& d) {
            return StageSession::body(d, 0, Pelvis).position.y() < standing - 1.5f;
        },
        20);
    EXPECT_LT(StageSession::body(sitting, 0, Pelvis).position.y(), standing - 1.5f)
        << "did not sit down";

    // Standing up from there starts on the release of F2 as well, and stands the figure up.
    stage.pause();
    const std::vector<DumpedConstraint> sat = jointsOf(stage.dump());
    stage.program.keyDown("F2");
    EXPECT_TRUE(sameLimits(jointsOf(stage.dump()), sat)) << "F2 started on the press";
    stage.program.keyUp("F2");
    EXPECT_FALSE(sameLimits(jointsOf(stage.dump()), sat)) << "F2 did not start on the release";
    stage.resume();
    const LoadedDump up = stage.dumpUntil(
        [&](const LoadedDump& d) {
            return StageSession::body(d, 0, Pelvis).position.y() > standing - 0.3f;
        },
        20);
    EXPECT_GT(StageSession::body(up, 0, Pelvis).position.y(), standing - 0.3f)
        << "did not stand up";
}

TEST(FigureKeys, ReleasingAPlayingAnimationsKeyAgainDoesNotRestartItButAfterItsEndItDoes) {
    StageSession stage;
    const btVector3 start = StageSession::body(stage.dump(), 0, Pelvis).position;
    stage.program.key("F5");
    stage.dumpUntil(
        [&](const LoadedDump& d) {
            return (StageSession::body(d, 0, Pelvis).position - start).length() > 2;
        },
        20);

    // While paused the animation does not advance, so a restart would show at once as the first
    // keyframe's limits on the joints.
    stage.pause();
    const std::vector<DumpedConstraint> walking = jointsOf(stage.dump());
    stage.program.key("F5");
    EXPECT_TRUE(sameLimits(jointsOf(stage.dump()), walking)) << "F5 restarted the walk";
    stage.program.key("F1");
    EXPECT_FALSE(sameLimits(jointsOf(stage.dump()), walking)) << "F1 did not start sitting";
    stage.resume();

    // A jump is over once the figure has landed; then F3 starts it again from its first
    // keyframe, which shows at once on the joints even while paused.
    stage.program.key("F2");
    stage.dumpUntil([&](const LoadedDump&) { return false; }, 2.0);
    stage.program.key("F3");
    stage.dumpUntil([&](const LoadedDump&) { return false; }, 2.0);
    std::vector<DumpedConstraint> previous = jointsOf(stage.dump());
    stage.dumpUntil(
        [&](const LoadedDump& d) {
            const std::vector<DumpedConstraint> now = jointsOf(d);
            const bool still = sameLimits(now, previous);
            previous = now;
            return still;
        },
        20);
    stage.pause();
    const std::vector<DumpedConstraint> landed = jointsOf(stage.dump());
    stage.program.key("F3");
    EXPECT_FALSE(sameLimits(jointsOf(stage.dump()), landed)) << "F3 did not jump again";
}

TEST(FigureKeys, HoldingUpWalksForwardAndLettingGoStandsTheFigureStill) {
    StageSession stage;
    const DumpedBody pelvis = StageSession::body(stage.dump(), 0, Pelvis);
    const btVector3 forward = facing(pelvis);

    stage.program.keyDown("Up");
    const LoadedDump walked = stage.dumpUntil(
        [&](const LoadedDump& d) {
            return (StageSession::body(d, 0, Pelvis).position - pelvis.position).dot(forward) > 4;
        },
        30);
    stage.program.keyUp("Up");
    const btVector3 reached = StageSession::body(walked, 0, Pelvis).position;
    ASSERT_GT((reached - pelvis.position).dot(forward), 4) << "did not walk forward";

    // Standing up: the figure comes to a stop within a couple of steps.
    btVector3 last = reached;
    const LoadedDump stopped = stage.dumpUntil(
        [&](const LoadedDump& d) {
            const btVector3 now = StageSession::body(d, 0, Pelvis).position;
            const bool still = (now - last).length() < 0.05f;
            last = now;
            return still;
        },
        20);
    const btVector3 stand = StageSession::body(stopped, 0, Pelvis).position;
    EXPECT_LT((stand - reached).length(), 3) << "kept walking after UP was let go";
    stage.dumpUntil([&](const LoadedDump&) { return false; }, 1.5);
    EXPECT_LT((StageSession::body(stage.dump(), 0, Pelvis).position - stand).length(), 1.0f)
        << "a walk covers about 6 units in that time";
}

TEST(FigureKeys, AltUpClimbsWithHighKneesWhereUpWalks) {
    StageSession stage;
    auto highestFoot = [](const LoadedDump& d) {
        return std::max(StageSession::body(d, 0, LeftLowerLeg).position.y(),
                        StageSession::body(d, 0, RightLowerLeg).position.y());
    };
    float walkingHighest = 0;
    stage.program.keyDown("Up");
    stage.dumpUntil(
        [&](const LoadedDump& d) {
            walkingHighest = std::max(walkingHighest, highestFoot(d));
            return false;
        },
        4);
    stage.program.keyUp("Up");
    EXPECT_LT(walkingHighest, 2.2f) << "walking lifts the feet low";

    stage.program.keyDown("alt+Up");
    float climbingHighest = 0;
    stage.dumpUntil(
        [&](const LoadedDump& d) {
            climbingHighest = std::max(climbingHighest, highestFoot(d));
            return climbingHighest > 2.8f;
        },
        30);
    stage.program.keyUp("Up");
    stage.program.keyUp("alt");
    EXPECT_GT(climbingHighest, 2.8f) << "climbing lifts the knees high";
}

TEST(FigureKeys, LeftAndRightTurnThePelvisAndDownPushesItBackward) {
    StageSession stage;
    const float heading = StageSession::headingDegrees(StageSession::body(stage.dump(), 0, Pelvis));

    auto turnedBy = [&](const char* key, float from) {
        float turned = 0;
        stage.dumpUntil(
            [&](const LoadedDump& d) {
                stage.program.key(std::string(key) + " " + key + " " + key);
                turned = angleBetween(
                    StageSession::headingDegrees(StageSession::body(d, 0, Pelvis)), from);
                return std::fabs(turned) > 30;
            },
            20);
        return turned;
    };
    const float left = turnedBy("Left", heading);
    EXPECT_GT(left, 30) << "LEFT turns the figure to its left (counter-clockwise from above)";
    const float now = StageSession::headingDegrees(StageSession::body(stage.dump(), 0, Pelvis));
    EXPECT_LT(turnedBy("Right", now), -30) << "RIGHT turns it to its right";

    const DumpedBody pelvis = StageSession::body(stage.dump(), 0, Pelvis);
    const btVector3 backward = -facing(pelvis);
    const LoadedDump pushed = stage.dumpUntil(
        [&](const LoadedDump& d) {
            stage.program.key("Down Down");
            return (StageSession::body(d, 0, Pelvis).position - pelvis.position).dot(backward) > 3;
        },
        20);
    const btVector3 moved = StageSession::body(pushed, 0, Pelvis).position - pelvis.position;
    EXPECT_GT(moved.dot(backward), 3);
    EXPECT_LT(std::fabs(moved.y()), 1) << "the push is along the ground";
}

}  // namespace
