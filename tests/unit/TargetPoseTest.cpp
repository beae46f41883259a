// The target pose's wire, against the physics library's own reading of the joints and against a
// real figure whose joints hold the pose, from the states a user brings a figure into.

#include "scene/TargetPose.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "animation/Animation.h"
#include "ragdoll/RagDoll.h"
#include "ragdoll/RigTables.h"
#include "rig/Degrees.h"
#include "tests/support/FigureStates.h"
#include "tests/support/SceneFixture.h"
#include "tests/unit/FigureProbe.h"

namespace {

// The farthest that an end of one wire's segment lies from the same end of the other's.
float farthestEnd(const PoseWire& a, const PoseWire& b) {
    float farthest = 0;
    for (int p = 0; p < BodyPartCount; ++p)
        farthest = std::max({farthest, a[p].from.distance(b[p].from), a[p].to.distance(b[p].to)});
    return farthest;
}

const btTransform& place(const RagDoll& figure, BodyPart part) {
    return figure.bodies[part]->getWorldTransform();
}

// The angle a joint's target drives an axis to: the target clamped into the joint's range.
float clampedTarget(const RagDoll& figure, const JointTarget& target, int axis) {
    const JointRange& range = *figure.jointRanges[target.joint];
    return std::min(std::max(target.angles[axis], range.lower[axis]), range.upper[axis]);
}

// The keyframe of a built-in animation, or none.
struct KeyframeChoice {
    const Animation* const* animation;  // null: no keyframe
    int keyframe;
    const Keyframe* get() const {
        return animation == nullptr ? nullptr : &(*animation)->keyframes[keyframe];
    }
};

struct PoseCase {
    std::string name;
    std::function<RagDoll&(SceneUnderTest&)> reach;
    KeyframeChoice keyframe;
    bool held = true;  // whether the library's joints hold the pose once locked on it
};

RagDoll& standing(SceneUnderTest& scene) {
    return standingAtSpawn(scene);
}
RagDoll& walking(SceneUnderTest& scene) {
    return into(scene, Walk, 25);
}
RagDoll& sitting(SceneUnderTest& scene) {
    return into(scene, SitDown, 10);
}
RagDoll& jumping(SceneUnderTest& scene) {
    return into(scene, Jump, 30);
}

// The keyframes that these states play and a user would look at, each from a state that does not
// hold it yet: the legs' single axes, and the spine's and a shoulder's three axes at once.
const PoseCase kCases[] = {
    {"spawn pose", standing, {nullptr, 0}},
    {"spawn pose, StandUp", standing, {&StandUp, 0}},
    {"spawn pose, SitDown", standing, {&SitDown, 0}},
    {"walking, its keyframe 0", walking, {&Walk, 0}},
    {"walking, its keyframe 1", walking, {&Walk, 1}},
    {"walking, its keyframe 2", walking, {&Walk, 2}},
    {"walking, its keyframe 3", walking, {&Walk, 3}},
    {"sitting, StandUp", sitting, {&StandUp, 0}},
    {"jumping, the crouch", jumping, {&Jump, 1}},
    {"jumping, the leap", jumping, {&Jump, 2}},
    {"spawn pose, Gym bending right", standing, {&Gym, 1}, false},
    {"spawn pose, Gym bending left", standing, {&Gym, 3}, false},
    {"walking, a high step", walking, {&ClimbStairs, 0}},
};

class TargetPose : public ::testing::TestWithParam<int> {
protected:
    const PoseCase& pose() const { return kCases[GetParam()]; }
    SceneUnderTest scene;
};

// The bodies set where the wire puts them: every joint then reads its target angles as the
// library measures them (and the joints the keyframe leaves out read what they read before), with
// its two anchors together.
TEST_P(TargetPose, TheLibraryReadsTheTargetsAtTheBodiesPlacedForThem) {
    RagDoll& figure = pose().reach(scene);
    const Keyframe* keyframe = pose().keyframe.get();
    btVector3 before[JointCount];
    for (int j = 0; j < JointCount; ++j)
        for (int axis = 0; axis < 3; ++axis)
            before[j][axis] = angleOf(figure, JointIndex(j), axis);
    btVector3 expected[JointCount];
    std::copy(std::begin(before), std::end(before), expected);
    for (int t = 0; keyframe != nullptr && t < keyframe->targets.size(); ++t)
        for (int axis = 0; axis < 3; ++axis)
            expected[keyframe->targets[t].joint][axis] =
                clampedTarget(figure, keyframe->targets[t], axis);

    const BodyPlaces places = placesForAngles(figure, targetAngles(figure, keyframe));
    EXPECT_EQ(places[Pelvis].getOrigin(), centreOf(figure, Pelvis));
    for (int p = 0; p < BodyPartCount; ++p)
        figure.bodies[p]->setWorldTransform(places[p]);
    for (int j = 0; j < JointCount; ++j) {
        SCOPED_TRACE(kJointRows[j].joint);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(angleOf(figure, JointIndex(j), axis), expected[j][axis], 2e-5f)
                << "axis " << axis;
        const btGeneric6DofConstraint& joint = *figure.joints[j];
        EXPECT_LT(joint.getCalculatedTransformA().getOrigin().distance(
                      joint.getCalculatedTransformB().getOrigin()),
                  1e-5f);
    }
}

// The figure's joints locked on the keyframe's targets and the world stepped until the bodies
// hold them: the wire lies on the bodies' capsule axes. Without gravity, under which the locked
// joints sag a few degrees below the figure's weight; the three-axis targets of Gym the library's
// joints do not hold (the spine settles up to 6 degrees off them, a shoulder at Y = -89.1 degrees
// up to 13), and the first test alone checks them.
// The lines are the capsules' axes: each from the anchor of the joint that holds its body, as the
// library places it (the pelvis's from the bottom of its axis), to the axis's far end, as the
// capsule has it.
TEST_P(TargetPose, EachLineIsACapsulesAxisFromItsJoint) {
    const RagDoll& figure = pose().reach(scene);
    const PoseWire wire = wireAt(figure, currentPlaces(figure));
    for (int p = 0; p < BodyPartCount; ++p) {
        SCOPED_TRACE(p);
        const btTransform& place = figure.bodies[p]->getWorldTransform();
        const auto& capsule = *static_cast<const btCapsuleShape*>(figure.shapes[p]);
        const btVector3 along = (wire[p].to - wire[p].from).normalized();
        const btVector3 localAlong = place.getBasis().transpose() * along;
        EXPECT_LT(
            wire[p].to.distance(place * capsule.localGetSupportingVertexWithoutMargin(localAlong)),
            1e-4f);
        EXPECT_NEAR(std::fabs(localAlong.y()), 1, 1e-5f) << "along the axis";
    }
    EXPECT_LT(wire[Pelvis].from.distance(place(figure, Pelvis) *
                                         static_cast<const btCapsuleShape*>(figure.shapes[Pelvis])
                                             ->localGetSupportingVertexWithoutMargin({0, -1, 0})),
              1e-4f);
    for (const JointRow& row : kJointRows) {
        SCOPED_TRACE(row.joint);
        btGeneric6DofConstraint& joint = *figure.joints[row.joint];
        joint.calculateTransforms();
        EXPECT_LT(wire[row.bodyB].from.distance(joint.getCalculatedTransformB().getOrigin()),
                  1e-4f);
    }
}

class HeldTargetPose : public TargetPose {};

TEST_P(HeldTargetPose, TheWireLiesOnTheBodiesOnceTheJointsHoldThePose) {
    RagDoll& figure = pose().reach(scene);
    const Keyframe* keyframe = pose().keyframe.get();
    figure.playing = false;
    for (int t = 0; keyframe != nullptr && t < keyframe->targets.size(); ++t) {
        const JointTarget& target = keyframe->targets[t];
        for (int axis = 0; axis < 3; ++axis) {
            btRotationalLimitMotor& motor = motorOf(figure, JointIndex(target.joint), axis);
            motor.m_enableMotor = false;
            motor.m_loLimit = motor.m_hiLimit = clampedTarget(figure, target, axis);
        }
    }
    scene.world()->setGravity(btVector3(0, 0, 0));
    scene.step(kFramesPerSecond);
    const PoseWire bodies = wireAt(figure, currentPlaces(figure));
    const PoseWire target = wireAt(figure, placesForAngles(figure, targetAngles(figure, keyframe)));
    EXPECT_LT(farthestEnd(target, bodies), 0.03f);
}

// A keyframe that lists one knee: the other joints keep the angles they have, mid-stride.
TEST(TargetPoseOfOneJoint, TheJointsTheKeyframeDoesNotListKeepTheirAngles) {
    SceneUnderTest scene;
    const RagDoll& figure = walking(scene);
    Keyframe kneeOnly(0.2f);
    kneeOnly.targets.push_back(JointTarget(LeftKnee, btVector3(radiansFromDegrees(90), 0, 0), 0));
    const PoseWire now = wireAt(figure, currentPlaces(figure));
    const PoseWire target =
        wireAt(figure, placesForAngles(figure, targetAngles(figure, &kneeOnly)));
    // Every body but the shin keeps its direction; the places differ by the gaps that open
    // between a walking figure's anchors, which the wire closes.
    auto direction = [](const WireSegment& s) { return s.to - s.from; };
    for (int p = 0; p < BodyPartCount; ++p) {
        SCOPED_TRACE(p);
        if (p != LeftLowerLeg) {
            EXPECT_LT(direction(target[p]).angle(direction(now[p])), 1e-3f);
        }
        EXPECT_LT(target[p].from.distance(now[p].from), 0.2f);
    }
    EXPECT_GT(direction(target[LeftLowerLeg]).angle(direction(now[LeftLowerLeg])), 0.5f);
    // The thigh and the shin at a right angle, the foot behind the knee.
    const btVector3 thigh = target[LeftUpperLeg].to - target[LeftUpperLeg].from;
    const btVector3 shin = target[LeftLowerLeg].to - target[LeftLowerLeg].from;
    EXPECT_NEAR(thigh.angle(shin), SIMD_HALF_PI, 1e-4f);
    const btVector3 forward = place(figure, Pelvis).getBasis() * btVector3(0, 0, -1);
    EXPECT_LT(shin.dot(forward), -0.9f * shin.length());
}

std::string caseName(const ::testing::TestParamInfo<int>& info) {
    return testNameOf(kCases[info.param].name);
}

std::vector<int> heldCases() {
    std::vector<int> held;
    for (int i : indicesOf(std::size(kCases)))
        if (kCases[i].held)
            held.push_back(i);
    return held;
}

INSTANTIATE_TEST_SUITE_P(States, TargetPose, ::testing::Range(0, int(std::size(kCases))), caseName);
INSTANTIATE_TEST_SUITE_P(States, HeldTargetPose, ::testing::ValuesIn(heldCases()), caseName);

}  // namespace
