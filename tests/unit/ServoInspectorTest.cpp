// The servo inspector's text: from snapshots as the stage fills them, and from the real scene,
// the axes a keyframe waits for, what holds them, and the joints' states as the player leaves
// them, substep by substep.

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "animation/Animation.h"
#include "hud/ServoInspector.h"
#include "rig/Degrees.h"
#include "tests/support/FigureStates.h"
#include "tests/support/WaitingAxes.h"

namespace {

// The first figure of two, playing the gym; each case sets the axes its keyframe waits for.
HudSnapshot playingGym() {
    // The base leaves `waiting` empty, so a case that changes nothing gets the first line "the
    // keyframe waits for no axis". `activeFigure` counts from 1 here; 0 stands for no figure, as a
    // later test relies on.
    HudSnapshot snapshot;
    snapshot.figureCount = 2;
    snapshot.activeFigure = 1;
    snapshot.animation = "gym";
    snapshot.keyframe = 2;
    snapshot.keyframeCount = 4;
    return snapshot;
}

// `degrees` is what the axis still has to go. `touches` is taken by value and moved on, so the
// braced lists in the table below end up in the servo without a second copy.
WaitingServo waiting(JointIndex joint, int axis, float degrees, std::vector<LimbTouch> touches) {
    return {joint, axis, degrees, std::move(touches)};
}

// The number matters for figures alone. These five carry 0, and the expected texts print no number
// for them.
constexpr LimbTouch kMouse{LimbTouch::Mouse, 0}, kGround{LimbTouch::Ground, 0},
    kStairs{LimbTouch::Stairs, 0}, kBench{LimbTouch::Bench, 0}, kBox{LimbTouch::Box, 0};
LimbTouch figure(int number) {
    return {LimbTouch::Figure, number};
}

// `change` edits a fresh playingGym() snapshot, `first` is the exact first line expected from it,
// and `name` also becomes part of the test's name, so two rows must not share one.
struct FirstLineCase {
    const char* name;
    std::function<void(HudSnapshot&)> change;
    std::string first;
};

const FirstLineCase kFirstLines[] = {
    {"a figure waiting on the bench",
     [](HudSnapshot& s) {
         // Two entries of one joint merge into one group: 23.4 gives X23, 4.6 gives Z5, and the
         // bench they share is named once. The waist follows as a group of its own with its own
         // bracket.
         s.waiting = {waiting(LeftHip, 0, 23.4f, {kBench}), waiting(LeftHip, 2, 4.6f, {kBench}),
                      waiting(PelvisSpine, 0, 31.2f, {kGround})};
     },
     "waits for L hip X23 Z5 deg (bench), waist X31 deg (ground)"},
    {"an arm held by the mouse against another figure",
     [](HudSnapshot& s) {
         // Different joints stay apart even when the same thing holds both, so the mouse is named
         // twice. Inside a bracket the touches are separated by ", " just as the groups are, which
         // groupOf() has to allow for.
         s.waiting = {waiting(RightShoulder, 2, 151.f, {kMouse, figure(2)}),
                      waiting(RightElbow, 0, 12.f, {kMouse})};
     },
     "waits for R shldr Z151 deg (the mouse, figure 2), R elbow X12 deg (the mouse)"},
    {"a box and two other figures",
     [](HudSnapshot& s) {
         // The knees round to the nearest degree, 80.6 to 81 and 79.6 to 80. The touches keep the
         // order of the snapshot, so figure 3 stands before figure 1.
         s.waiting = {waiting(LeftKnee, 0, 80.6f, {kBox, kGround}),
                      waiting(RightKnee, 0, 79.6f, {figure(3), figure(1)})};
     },
     "waits for L knee X81 deg (a box, ground), R knee X80 deg (figure 3, figure 1)"},
    {"the stairs, and a joint that touches nothing",
     [](HudSnapshot& s) {
         // An empty touch list drops the brackets altogether, so "neck Y2 deg" runs straight into
         // the next group.
         s.waiting = {waiting(SpineHead, 1, 2.2f, {}), waiting(LeftElbow, 1, 7.f, {kStairs})};
     },
     "waits for neck Y2 deg, L elbow Y7 deg (stairs)"},
    {"a keyframe that waits for no axis", [](HudSnapshot&) {}, "the keyframe waits for no axis"},
    {"an idle figure", [](HudSnapshot& s) { s.animation.clear(); }, "no keyframe plays"},
};

// The parameter is an index into kFirstLines, not the row itself, so that the name generator can
// look up the same row.
class ServoInspectorFirstLine : public ::testing::TestWithParam<int> {};

TEST_P(ServoInspectorFirstLine, NamesTheWaitingAxesByJointWithWhatTheirLimbsTouch) {
    const FirstLineCase& c = kFirstLines[GetParam()];
    HudSnapshot snapshot = playingGym();
    c.change(snapshot);
    const std::vector<std::string> lines = servoInspectorLines(snapshot);
    // The joint lines follow whatever the first line says, even for an idle figure. The check is
    // an ASSERT because front() on an empty vector is undefined.
    ASSERT_EQ(lines.size(), size_t(1 + JointCount));
    EXPECT_EQ(lines.front(), c.first);
}

// Range leaves out its end, so the indices run from 0 to the last row, and a row added to the
// table is run without a change here.
INSTANTIATE_TEST_SUITE_P(Snapshots, ServoInspectorFirstLine,
                         ::testing::Range(0, int(std::size(kFirstLines))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return testNameOf(kFirstLines[info.param].name);
                         });

TEST(ServoInspectorText, WithoutAFigureOneLineSaysSo) {
    HudSnapshot snapshot = playingGym();
    // The waiting axis is set on purpose: with no active figure it must not show, and the joint
    // lines must be gone too, leaving a single line.
    snapshot.activeFigure = 0;
    snapshot.waiting = {waiting(LeftHip, 0, 23.4f, {kBench})};
    EXPECT_EQ(servoInspectorLines(snapshot), std::vector<std::string>{"no figure to inspect"});
}

// An axis under its motor. Angle and target come in degrees, as the text shows them, and are
// stored in radians; velocity and force go in unchanged.
ServoAxis driven(double angle, double target, float velocity, float force) {
    ServoAxis axis;
    axis.moves = axis.driven = true;
    axis.angle = radiansFromDegrees(angle);
    axis.target = radiansFromDegrees(target);
    axis.velocity = velocity;
    axis.force = force;
    return axis;
}
// An axis at rest, where `locked` chooses between "lock" and "free" in the text. Its target equals
// its angle, so nothing is left to go.
ServoAxis held(double angle, bool locked) {
    ServoAxis axis;
    axis.moves = true;
    axis.locked = locked;
    axis.angle = axis.target = radiansFromDegrees(angle);
    return axis;
}

// Each axis that moves as its drive leaves it, in whole degrees without a "-0", the force in at
// most four characters; an axis that its range holds still is left out.
TEST(ServoInspectorText, EachJointsLineShowsTheAxesItsRangeLetsMove) {
    HudSnapshot snapshot = playingGym();
    // A reference to the snapshot's own array, so the assignments below write straight into
    // `snapshot`. Axes not assigned keep their defaults and must not be shown, which is why "L
    // knee" has a name and nothing after it.
    ServoAxis(&joints)[JointCount][3] = snapshot.joints;
    joints[PelvisSpine][0] = driven(12.4, 45, 1.2f, 6);
    joints[PelvisSpine][1] = held(-3, true);
    joints[SpineHead][0] = held(7, false);
    joints[SpineHead][1] = held(-0.3, true);
    // The angle -0.2 rounds to zero and must print as Z0, without a sign. The force 3e8 is far too
    // long in plain digits and becomes f3e8.
    joints[SpineHead][2] = driven(-0.2, -30, -2.5f, 3e8f);
    joints[LeftHip][2] = driven(100, 120, 0.04f, 0.1f);
    // Counting its letter, f1600 would take five characters, so the force shrinks to one digit and
    // an exponent, f2e3. The angle -90.6 rounds away from zero to -91.
    joints[RightKnee][0] = driven(-90.6, 0, 2.26f, 1600);
    joints[RightElbow][1] = driven(5, -60, -0.96f, 120);
    joints[RightElbow][2] = held(179.6, false);
    EXPECT_EQ(servoInspectorLines(snapshot), (std::vector<std::string>{
                                                 "the keyframe waits for no axis",
                                                 "waist    X12>45 v1.2 f6 Y-3 lock",
                                                 "neck     X7 free Y0 lock Z0>-30 v-2.5 f3e8",
                                                 "L hip    Z100>120 v0.0 f0.1",
                                                 "L knee   ",
                                                 "R hip    ",
                                                 "R knee   X-91>0 v2.3 f2e3",
                                                 "L shldr  ",
                                                 "L elbow  ",
                                                 "R shldr  ",
                                                 "R elbow  Y5>-60 v-1.0 f120 Z180 free",
                                             }));
}

// The group of the first line that names `joint`: from its name to the next ", " outside its
// brackets, or the end.
std::string groupOf(const std::string& line, JointIndex joint) {
    // The spaces on both sides make the name match as whole words. The leading one is there for
    // the first group as well, since "waits for " ends in a space.
    const std::string name = std::string(" ") + servoJointName(joint) + " ";
    const size_t at = line.find(name);
    if (at == std::string::npos)
        return {};
    // Its touches in brackets hold ", " too.
    size_t end = at + 1;
    // `depth` is 1 inside brackets, so in "R shldr Z151 deg (the mouse, figure 2), R elbow X12
    // deg" the comma after "mouse" is passed over and the group ends at the one after the closing
    // bracket. Without a further ", " the scan stops at the end of the line.
    for (int depth = 0; end < line.size() && !(depth == 0 && line.compare(end, 2, ", ") == 0);
         ++end)
        depth += line[end] == '(' ? 1 : line[end] == ')' ? -1 : 0;
    // The group starts one past `at`, after the leading space, so that one character comes off the
    // length too.
    return line.substr(at + 1, end - at - 1);
}

// Whether the group names the axis letter with the degrees as the test works them out (rounded,
// give or take one for the angle the solver moved since the player's reading).
bool namesAxis(const std::string& group, int axis, float degrees) {
    // Adding a half and truncating rounds correctly for degrees that are not negative. For 23.4
    // the loop tries 22, 23 and 24.
    for (int d = int(degrees + 0.5f) - 1; d <= int(degrees + 0.5f) + 1; ++d)
        if (group.find(std::string(" ") + "XYZ"[axis] + std::to_string(d)) != std::string::npos ||
            group.find(std::string(1, "XYZ"[axis]) + std::to_string(d) + " ") != std::string::npos)
            return true;
    return false;
}

TEST(ServoInspector, AWalkHeldByTheStairsRiserNamesTheWaitingAxesAndTheStairs) {
    SceneUnderTest scene;
    RagDoll& figure = standingOnStep(scene, 20, 7);
    scene.stage.playAnimation(Walk);
    scene.step(1200);
    // Really held: the keyframe has waited for seconds, and its limb lies against the stairs.
    ASSERT_GT(figure.keyframeSubsteps, 600);
    // Worked out from the scene itself, with no step before the snapshot below, so both describe
    // the same moment.
    const std::vector<WaitingAxis> waiting = waitingAxes(scene, figure);
    ASSERT_TRUE(heldBySomething(waiting)) << describe(waiting);

    const std::string line = servoInspectorLines(snapshotOf(scene.stage)).front();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(line.rfind("waits for ", 0), 0u) << line;
    for (const WaitingAxis& axis : waiting) {
        const std::string group = groupOf(line, axis.joint);
        ASSERT_FALSE(group.empty()) << jointName(axis.joint) << " missing in " << line;
        EXPECT_TRUE(namesAxis(group, axis.axis, axis.degreesToGo))
            << describe(waiting) << " against " << line;
        // This goes one way: what the scene finds touching must be named, but a further name in
        // the group does not fail here.
        for (Touch touch : axis.touches) {
            if (touch == Touch::Stairs) {
                EXPECT_NE(group.find("stairs"), std::string::npos) << line;
            }
            if (touch == Touch::Ground) {
                EXPECT_NE(group.find("ground"), std::string::npos) << line;
            }
        }
    }
}

TEST(ServoInspector, AnArmHeldByTheMouseGrabNamesTheMouse) {
    SceneUnderTest scene;
    int x = 0, y = 0;
    RagDoll& figure = standingInView(scene, RightLowerArm, x, y);
    scene.stage.onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    // If the click had caught another body, or none, the checks below would say nothing about a
    // held arm, so the test stops here.
    ASSERT_EQ(scene.stage.grabber().getGrabbedBody(), figure.bodies[RightLowerArm]);
    // The gym raises the arms; the grab holds the right one where it hangs.
    scene.stage.playAnimation(Gym);
    stepWithCamera(scene, 120);

    const std::string line = servoInspectorLines(snapshotOf(scene.stage)).front();
    bool armWaits = false;
    for (const WaitingServo& servo : snapshotOf(scene.stage).waiting) {
        // The grab is on the lower arm, yet it holds back the shoulder as well as the elbow. Both
        // must name the mouse, and a waiting joint elsewhere must not.
        const bool arm = servo.joint == RightShoulder || servo.joint == RightElbow;
        const std::string group = groupOf(line, servo.joint);
        ASSERT_FALSE(group.empty()) << servoJointName(servo.joint) << " missing in " << line;
        EXPECT_EQ(group.find("the mouse") != std::string::npos, arm) << line;
        armWaits = armWaits || arm;
    }
    // The loop would pass with no arm joint in the list, so this makes sure that at least one was
    // really checked.
    EXPECT_TRUE(armWaits) << "the held arm does not wait: " << line;
    scene.stage.onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
}

// Scenes where a waiting limb lies against another figure or a shot box: the second figure built
// beside the first (the active one is either), or a box shot and laid against a shin; then the
// active figure starts `animation`.
struct Neighbour {
    const char* name;
    int active;  // roster entry of the inspected figure
    bool box;    // a box beside it, else a second figure
    // The address of the animation pointer, followed only when placeBeside() runs. The table thus
    // does not depend on Gym or Jump being initialised before it.
    const Animation* const* animation;
};

const Neighbour kNeighbours[] = {
    {"figure 2 against figure 1, gym", 1, false, &Gym},
    {"figure 2 against figure 1, jump", 1, false, &Jump},
    {"figure 1 against figure 2, gym", 0, false, &Gym},
    {"a shot box against a shin, jump", 0, true, &Jump},
};

void placeBeside(SceneUnderTest& scene, const Neighbour& neighbour) {
    if (neighbour.box) {
        boxAgainstShin(scene);
    } else {
        besideAnotherFigure(scene, neighbour.active);
    }
    // Started last, with the neighbour already in place, so the limbs meet it from the first
    // substep of the animation.
    scene.stage.playAnimation(*neighbour.animation);
}

class ServoInspectorNeighbour : public ::testing::TestWithParam<int> {};

TEST_P(ServoInspectorNeighbour, NamesTheOtherFigureByItsNumberAndTheBoxAsABox) {
    const Neighbour& neighbour = kNeighbours[GetParam()];
    SceneUnderTest scene;
    placeBeside(scene, neighbour);
    const RagDoll& figure = *scene.stage.activeFigure();
    const Touch kind = neighbour.box ? Touch::Box : Touch::OtherFigure;
    // With two figures, 2 - active is the number of the other one: roster entry 1 is figure 2 and
    // gives "figure 1", entry 0 gives "figure 2".
    const std::string other =
        neighbour.box ? "a box" : "figure " + std::to_string(2 - neighbour.active);
    const std::string itself = "figure " + std::to_string(neighbour.active + 1);
    int held = 0;
    for (int frame = 0; frame < 60; ++frame) {
        scene.step();
        const std::string line = servoInspectorLines(snapshotOf(scene.stage)).front();
        // The inspected figure must not be named as something that holds it, on any frame.
        EXPECT_EQ(line.find(itself), std::string::npos) << line;
        for (const WaitingAxis& axis : waitingAxes(scene, figure)) {
            const bool touches =
                std::find(axis.touches.begin(), axis.touches.end(), kind) != axis.touches.end();
            held += touches;
            const std::string group = groupOf(line, axis.joint);
            ASSERT_FALSE(group.empty()) << jointName(axis.joint) << " missing in " << line;
            // The comparison works both ways: the neighbour is named when the axis's limb touches
            // it and left out when it does not.
            EXPECT_EQ(group.find(other) != std::string::npos, touches)
                << "frame " << frame << ": " << describe(waitingAxes(scene, figure)) << " against "
                << line;
        }
    }
    // `held` counts waiting axes that touched the neighbour, summed over the frames. Without it
    // the test could pass on a scene where they never met.
    EXPECT_GT(held, 5) << "the limbs never lay against " << other;
}

INSTANTIATE_TEST_SUITE_P(States, ServoInspectorNeighbour,
                         ::testing::Range(0, int(std::size(kNeighbours))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return testNameOf(kNeighbours[info.param].name);
                         });

// What the joint line says of an axis: "drive", "lock", "free" or "" when it is not shown.
std::string stateOf(const std::string& jointLine, int axis) {
    // Cuts off the padded joint name, so none of its letters can be taken for an axis. The state
    // text starts after column 8, and a line shorter than that would make substr throw.
    std::istringstream words(jointLine.substr(8));
    std::string word;
    while (words >> word) {
        if (word[0] != "XYZ"[axis])
            continue;
        // In "X12>45 v1.2 f6 Y-3 lock" the X word holds a '>' and means "drive". Y-3 has none, so
        // the word after it, "lock", is the answer.
        if (word.find('>') != std::string::npos)
            return "drive";
        std::string next;
        words >> next;
        return next;
    }
    return "";
}

TEST(ServoInspector, AnAxisShowsLockedOnTheSubstepThatLocksIt) {
    SceneUnderTest scene;
    RagDoll& figure = standingAtSpawn(scene);
    scene.stage.playAnimation(Gym);
    int locks = 0;
    std::vector<std::string> before = servoInspectorLines(snapshotOf(scene.stage));
    for (int substep = 0; substep < 400 && figure.playing; ++substep) {
        // The motor flags are read before the step because the step may switch them off; comparing
        // both sides of it shows which axes locked in this very substep.
        bool driving[JointCount][3];
        for (int j = 0; j < JointCount; ++j)
            for (int a = 0; a < 3; ++a)
                driving[j][a] = figure.joints[j]->getRotationalLimitMotor(a)->m_enableMotor;
        scene.step();
        const std::vector<std::string> after = servoInspectorLines(snapshotOf(scene.stage));
        for (int j = 0; j < JointCount; ++j) {
            for (int a = 0; a < 3; ++a) {
                const btRotationalLimitMotor& motor = *figure.joints[j]->getRotationalLimitMotor(a);
                const std::string shown = stateOf(after[size_t(1 + j)], a);
                if (shown.empty())
                    continue;
                // An axis counts as locked when its motor is off and its two limits coincide,
                // leaving it no room to turn. With the motor off and limits apart it is "free".
                const bool locked = !motor.m_enableMotor && motor.m_loLimit == motor.m_hiLimit;
                EXPECT_EQ(shown, motor.m_enableMotor ? "drive"
                                 : locked            ? "lock"
                                                     : "free")
                    << "substep " << substep << ": " << after[size_t(1 + j)];
                // Driven before the step and locked after it: the text must change from "drive" to
                // "lock" across the same step, neither early nor one substep late.
                if (driving[j][a] && locked) {
                    ++locks;
                    EXPECT_EQ(stateOf(before[size_t(1 + j)], a), "drive") << before[size_t(1 + j)];
                    EXPECT_EQ(shown, "lock")
                        << "substep " << substep << ": " << after[size_t(1 + j)];
                }
            }
        }
        // Carries this substep's text over as the next one's "before", so each comparison spans
        // exactly one step.
        before = after;
    }
    EXPECT_GT(locks, 10) << "the gym locks its axes as they arrive";
}

TEST(ServoInspector, EveryJointHasItsLineAndTheLinesFitTheWindow) {
    SceneUnderTest scene;
    standingAtSpawn(scene);
    scene.stage.playAnimation(Gym);
    scene.step(30);
    const std::vector<std::string> lines = servoInspectorLines(snapshotOf(scene.stage));
    ASSERT_EQ(lines.size(), size_t(1 + JointCount));
    for (int j = 0; j < JointCount; ++j) {
        EXPECT_EQ(lines[size_t(1 + j)].rfind(servoJointName(JointIndex(j)), 0), 0u)
            << lines[size_t(1 + j)];
        // The width limit is checked on the joint lines; the waiting line above them is not
        // measured here.
        EXPECT_LE(lines[size_t(1 + j)].size(), 62u) << lines[size_t(1 + j)];
    }
}

}  // namespace
