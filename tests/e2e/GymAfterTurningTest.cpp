// Gym through the real program from a state a user reaches at once: the figure turned with LEFT.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/e2e/StageSession.h"

namespace {

// The first figure's joints are the world's first ten constraints.
bool everyJointLocked(const LoadedDump& dump) {
    for (int j = 0; j < JointCount; ++j) {
        const DumpedConstraint& joint = dump.constraintRecords[j];
        if (!(joint.angularLower == joint.angularUpper))
            return false;
    }
    return true;
}

float headingOf(const LoadedDump& dump) {
    return StageSession::headingDegrees(StageSession::body(dump, 0, Pelvis));
}

float riseOfHead(const LoadedDump& dump) {
    return StageSession::body(dump, 0, Head).position.y() -
           StageSession::body(dump, 0, Pelvis).position.y();
}

// Turned with LEFT pressed eight times and standing still again, the figure plays Gym to its
// end and stands upright in its rest pose. (A figure held in keyframe 4 leans sideways with its
// head 2.9 above the pelvis instead of about 3.6.)
TEST(GymAfterTurning, GymFinishesUprightAfterLeftEightTimes) {
    StageSession stage;
    const float start = headingOf(stage.dump());
    for (int i = 0; i < 8; ++i)
        stage.program.key("Left");
    stage.dumpUntil(
        [&](const LoadedDump& d) { return std::abs(angleBetween(headingOf(d), start)) > 20; }, 20);
    // Standing still: the heading no longer changes between two dumps.
    float last = headingOf(stage.dump());
    const LoadedDump still = stage.dumpUntil(
        [&](const LoadedDump& d) {
            const float now = headingOf(d);
            const bool settled = std::abs(angleBetween(now, last)) < 0.2f;
            last = now;
            return settled;
        },
        30);
    ASSERT_TRUE(everyJointLocked(still));

    stage.program.key("F4");
    const LoadedDump started =
        stage.dumpUntil([](const LoadedDump& d) { return !everyJointLocked(d); }, 20);
    ASSERT_FALSE(everyJointLocked(started)) << "F4 did not start Gym";
    const LoadedDump done = stage.dumpUntil(
        [](const LoadedDump& d) { return everyJointLocked(d) && riseOfHead(d) > 3.3f; }, 60);
    EXPECT_TRUE(everyJointLocked(done)) << "Gym did not end";
    EXPECT_GT(riseOfHead(done), 3.3f) << "not upright";
}

}  // namespace
