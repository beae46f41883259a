#include <gtest/gtest.h>

#include <LinearMath/btMatrix3x3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <sstream>
#include <vector>

#include "tests/e2e/StageSession.h"
#include "tests/support/PrivateDisplay.h"

namespace {

std::ostream& operator<<(std::ostream& out, const btVector3& v) {
    return out << "(" << v.x() << ", " << v.y() << ", " << v.z() << ")";
}

// How far apart two points are over the ground.
float groundDistance(const btVector3& from, const btVector3& to) {
    btVector3 along = to - from;
    along.setY(0);
    return along.length();
}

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

// Every driven axis of the first figure's hips and knees (the joints that hold a leg's part) is
// locked on its target (its lower and upper limits meet), as at the end of an animation; a
// playing one keeps some open.
bool legsLocked(const LoadedDump& dump) {
    std::vector<int> legs;
    for (BodyPart part : {LeftUpperLeg, LeftLowerLeg, RightUpperLeg, RightLowerLeg})
        legs.push_back(StageSession::bodyIndex(dump, 0, part));
    int joints = 0;
    for (const DumpedConstraint& c : jointsOf(dump)) {
        if (std::find(legs.begin(), legs.end(), c.bodyA) == legs.end() &&
            std::find(legs.begin(), legs.end(), c.bodyB) == legs.end())
            continue;
        ++joints;
        for (int axis = 0; axis < 3; ++axis) {
            if (c.angularLower[axis] < c.angularUpper[axis])
                return false;
        }
    }
    return joints == 4;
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
        60);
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
        60);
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
        60);

    // While paused the animation does not advance, so a restart would show at once as the first
    // keyframe's limits on the joints.
    stage.pause();
    const std::vector<DumpedConstraint> walking = jointsOf(stage.dump());
    stage.program.key("F5");
    EXPECT_TRUE(sameLimits(jointsOf(stage.dump()), walking)) << "F5 restarted the walk";
    stage.program.key("F1");
    EXPECT_FALSE(sameLimits(jointsOf(stage.dump()), walking)) << "F1 did not start sitting";
    stage.resume();

    // A jump is over once its last keyframe has locked the legs; then F3 starts it again from
    // its first keyframe, which shows at once on the joints even while paused.
    stage.program.key("F2");
    const LoadedDump stood = stage.dumpUntil(
        [&](const LoadedDump& d) {
            return legsLocked(d) &&
                   StageSession::body(d, 0, Pelvis).position.y() > start.y() - 0.3f;
        },
        60);
    ASSERT_TRUE(legsLocked(stood)) << "did not stand up";
    stage.pause();
    stage.program.key("F3");
    ASSERT_FALSE(legsLocked(stage.dump())) << "F3 did not start the jump";
    stage.resume();
    ASSERT_TRUE(legsLocked(stage.dumpUntil(legsLocked, 60))) << "the jump did not end";
    stage.pause();
    const std::vector<DumpedConstraint> landed = jointsOf(stage.dump());
    stage.program.key("F3");
    EXPECT_FALSE(sameLimits(jointsOf(stage.dump()), landed)) << "F3 did not jump again";
}

TEST(FigureKeys, HoldingUpGoesAsFarAsItsFunctionKeyAndLettingGoStandsTheFigureUp) {
    // Held as a keyboard holds it, the key repeats 25 times a second. UP walks as F5 does and
    // ALT+UP climbs as F6 does, for as long as it is held; letting go stands the figure up, as F2
    // does. A walk's distance spreads by a few percent from one walk to the next, so each is
    // walked twice. On a loaded machine the world simulates less than the wall clock's 6 s, and
    // not the same in every walk: the walks are compared by the distance covered per second of
    // simulated time, read on a world clock started before each walk.
    struct HoldCase {
        const char* held;
        const char* functionKey;
    };
    const HoldCase cases[] = {{"Up", "F5"}, {"alt+Up", "F6"}};
    constexpr double kSeconds = 6;
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.held);
        float keyed = 0, held = 0;                 // ground distance
        double keyedSeconds = 0, heldSeconds = 0;  // simulated time
        std::ostringstream legs;                   // where each walk went, for the failure message
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            // From the spawn point each time: the second pair of walks would reach the stairs.
            StageSession stage;
            ASSERT_TRUE(keyboardRepeats());
            const float standing = StageSession::body(stage.dump(), 0, Pelvis).position.y();
            auto stands = [&](const btVector3& pelvis) {
                return std::fabs(pelvis.y() - standing) < 0.2f;
            };
            const StageSession::WorldClock keyedClock = stage.startWorldClock(20);
            const btVector3 keyedFrom = StageSession::body(keyedClock.shot, 0, Pelvis).position;
            stage.program.key(c.functionKey);
            ProgramUnderTest::pause(kSeconds);
            stage.program.key("F2");
            const LoadedDump keyedEnd = stage.dump();
            const btVector3 keyedTo = StageSession::body(keyedEnd, 0, Pelvis).position;
            const double keyedFor = keyedClock.secondsAt(keyedEnd);
            keyed += groundDistance(keyedFrom, keyedTo);
            keyedSeconds += keyedFor;
            legs << "\n  " << c.functionKey << " from " << keyedFrom << " to " << keyedTo << " in "
                 << keyedFor << " s";
            stage.dumpUntilStill(0);

            // Nothing but the held key is pressed from here until its release.
            const StageSession::WorldClock heldClock = stage.startWorldClock(20);
            const DumpedBody from = StageSession::body(heldClock.shot, 0, Pelvis);
            stage.program.hold(c.held, kSeconds);
            const LoadedDump released = stage.dump();
            const btVector3 reached = StageSession::body(released, 0, Pelvis).position;
            const double heldFor = heldClock.secondsAt(released);
            held += groundDistance(from.position, reached);
            heldSeconds += heldFor;
            legs << "\n  " << c.held << " from " << from.position << " to " << reached << " in "
                 << heldFor << " s";
            EXPECT_GT((reached - from.position).dot(facing(from)), 0.5 * heldFor)
                << "did not go forward";

            // Within 2 s of letting go the figure stands at its standing height, and stays.
            btVector3 last = reached;
            const LoadedDump stood = stage.dumpUntil(
                [&](const LoadedDump& d) {
                    const btVector3 now = StageSession::body(d, 0, Pelvis).position;
                    const bool still = (now - last).length() < 0.05f;
                    last = now;
                    return (still && stands(now)) || heldClock.secondsAt(d) > heldFor + 2;
                },
                60);
            const btVector3 stand = StageSession::body(stood, 0, Pelvis).position;
            EXPECT_TRUE(stands(stand)) << "the pelvis is at " << stand.y() << ", standing at "
                                       << standing << ", 2 s after letting go";
            EXPECT_LE(heldClock.secondsAt(stood), heldFor + 2.1) << "still moving 2 s later";
            EXPECT_LT(groundDistance(reached, stand), 3) << "kept going after the key was let go";
            stage.waitForWorldSeconds(1.5);
            const btVector3 later = StageSession::body(stage.dump(), 0, Pelvis).position;
            EXPECT_LT(groundDistance(stand, later), 1.0f)
                << "a walk covers about 6 units in that time";
            EXPECT_TRUE(stands(later));
        }
        // The distances, for the test report (held under the function key's name).
        RecordProperty(std::string(c.functionKey) + "_keyed", std::to_string(keyed));
        RecordProperty(std::string(c.functionKey) + "_held", std::to_string(held));
        ASSERT_GT(keyedSeconds, 0);
        ASSERT_GT(heldSeconds, 0);
        EXPECT_GE(held / heldSeconds, 0.9 * keyed / keyedSeconds)
            << "held twice for " << kSeconds << " s it covered " << held << " in " << heldSeconds
            << " s of world time, " << c.functionKey << " covered " << keyed << " in "
            << keyedSeconds << " s" << legs.str();
    }
}

TEST(FigureKeys, HeldArrowsActOnEveryRepeat) {
    // LEFT and RIGHT turn the figure and DOWN pushes it back on each press: held for 2 s, the
    // key repeats and the figure goes on turning or sliding, far beyond what one press does.
    StageSession stage;
    ASSERT_TRUE(keyboardRepeats());
    struct ArrowCase {
        const char* key;
        // What the key has done since `before`: degrees turned to the left, or units backward.
        std::function<float(const DumpedBody& before, const DumpedBody& now)> effect;
    };
    auto turnedLeft = [](const DumpedBody& before, const DumpedBody& now) {
        return angleBetween(StageSession::headingDegrees(now),
                            StageSession::headingDegrees(before));
    };
    const ArrowCase cases[] = {
        {"Left", turnedLeft},
        {"Right", [&](const DumpedBody& b, const DumpedBody& n) { return -turnedLeft(b, n); }},
        {"Down", [](const DumpedBody& b,
                    const DumpedBody& n) { return (n.position - b.position).dot(-facing(b)); }},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.key);
        const DumpedBody before = StageSession::body(stage.dumpUntilStill(0), 0, Pelvis);
        stage.program.key(c.key);
        const DumpedBody once = StageSession::body(stage.dumpUntilStill(0), 0, Pelvis);
        const float single = c.effect(before, once);
        EXPECT_GT(single, 0) << "one press does nothing";

        stage.program.hold(c.key, 2);
        const DumpedBody held = StageSession::body(stage.dumpUntilStill(0), 0, Pelvis);
        EXPECT_GT(c.effect(once, held), 5 * single)
            << "held for 2 s: " << c.effect(once, held) << ", one press: " << single;
    }
}

TEST(FigureKeys, AltUpClimbsWithHighKneesWhereUpWalks) {
    StageSession stage;
    auto highestFoot = [](const LoadedDump& d) {
        return std::max(StageSession::body(d, 0, LeftLowerLeg).position.y(),
                        StageSession::body(d, 0, RightLowerLeg).position.y());
    };
    // A few strides of walking.
    const btVector3 start = StageSession::body(stage.dump(), 0, Pelvis).position;
    float walkingHighest = 0;
    stage.program.keyDown("Up");
    stage.dumpUntil(
        [&](const LoadedDump& d) {
            walkingHighest = std::max(walkingHighest, highestFoot(d));
            return (StageSession::body(d, 0, Pelvis).position - start).length() > 8;
        },
        60);
    stage.program.keyUp("Up");
    EXPECT_LT(walkingHighest, 2.2f) << "walking lifts the feet low";

    stage.program.keyDown("alt+Up");
    float climbingHighest = 0;
    stage.dumpUntil(
        [&](const LoadedDump& d) {
            climbingHighest = std::max(climbingHighest, highestFoot(d));
            return climbingHighest > 2.8f;
        },
        60);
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
            60);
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
        60);
    const btVector3 moved = StageSession::body(pushed, 0, Pelvis).position - pelvis.position;
    EXPECT_GT(moved.dot(backward), 3);
    EXPECT_LT(std::fabs(moved.y()), 1) << "the push is along the ground";
}

}  // namespace
