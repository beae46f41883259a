// The figure's rig: bodies, joints, limits and settings as built in a real world.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

#include "animation/Animation.h"
#include "ragdoll/RagDoll.h"
#include "tests/support/SceneFixture.h"
#include "tests/unit/FigureProbe.h"

namespace {

// Half-width of the range on axes that are meant to stay locked. The recorded limits are compared
// exactly, so this must be the very same float the rig uses.
constexpr float kEps = FLT_EPSILON;
constexpr float kHalfPi = 1.5707964f;

// One row per capsule. Sizes and positions use different units: radius and height are absolute for
// a figure of scale 5, while positions are multiplied by the scale.
struct BodyExpectation {
    BodyPart part;
    // The height is the cylindrical part between the two cap centres, without the caps. A lower
    // leg of 1.85 with radius 0.25 is therefore 2.35 long in all.
    float radius, height;  // at scale 5
    btVector3 position;    // per unit of scale
    btVector3 axis;        // direction of the capsule's axis at spawn
};

// clang-format off
const BodyExpectation kBodies[BodyPartCount] = {
    {Pelvis,        0.75f, 1.0f,  {0, 1.0f, 0},       {0, 1, 0}},
    {Spine,         0.75f, 1.4f,  {0, 1.2f, 0},       {0, 1, 0}},
    {Head,          0.5f,  0.25f, {0, 1.6f, 0},       {0, 1, 0}},
    {LeftUpperLeg,  0.35f, 2.25f, {-0.18f, 0.65f, 0}, {0, 1, 0}},
    {LeftLowerLeg,  0.25f, 1.85f, {-0.18f, 0.2f, 0},  {0, 1, 0}},
    {RightUpperLeg, 0.35f, 2.25f, {0.18f, 0.65f, 0},  {0, 1, 0}},
    {RightLowerLeg, 0.25f, 1.85f, {0.18f, 0.2f, 0},   {0, 1, 0}},
    {LeftUpperArm,  0.25f, 1.65f, {-0.35f, 1.45f, 0}, {-1, 0, 0}},
    {LeftLowerArm,  0.2f,  1.25f, {-0.7f, 1.45f, 0},  {-1, 0, 0}},
    {RightUpperArm, 0.25f, 1.65f, {0.35f, 1.45f, 0},  {1, 0, 0}},
    {RightLowerArm, 0.2f,  1.25f, {0.7f, 1.45f, 0},   {1, 0, 0}},
};
// clang-format on

const btMatrix3x3 kIdentity = btMatrix3x3::getIdentity();
// Columns are the joint's axes in the body's own coordinates: joint X runs along body -Z, joint Y
// along body Y and joint Z along body X.
const btMatrix3x3 kSpineFrame(0, 0, 1, 0, 1, 0, -1, 0, 0);     // EulerZYX(0, pi/2, 0)
// Joint X runs along the arm body's -Y, which is the line of the capsule, so the X angle of the
// shoulder measures the arm's twist.
const btMatrix3x3 kLeftArmFrame(0, 0, -1, -1, 0, 0, 0, 1, 0);  // EulerZYX(pi/2, 0, -pi/2)
// Here joint X runs along body +Y, again the line of the capsule. The two arms' frames are not
// mirror images, which is why their spawn readings differ.
const btMatrix3x3 kRightArmFrame(0, -1, 0, 1, 0, 0, 0, 0, 1);  // quarter turn about Z

// One row per joint, looked up by its joint field. The basis pointers refer to the shared constant
// matrices above, so a row owns nothing.
struct JointExpectation {
    JointIndex joint;
    BodyPart bodyA, bodyB;
    btVector3 originA;  // per unit of scale
    const btMatrix3x3* basisA;
    btVector3 originB;
    const btMatrix3x3* basisB;
    // Radians for the X, Y and Z axes. Left and right limbs mirror each other: the left hip's Z
    // range is -kEps to 0.94, the right hip's -0.94 to kEps.
    btVector3 lower, upper;
    float anchorGap;  // distance of the two anchors at spawn, per unit of scale
};

// clang-format off
const JointExpectation kJoints[JointCount] = {
    {PelvisSpine, Pelvis, Spine, {0, 0.15f, 0}, &kSpineFrame, {0, -0.15f, 0}, &kSpineFrame,
     {-0.62831855f, -0.4712389f, -0.9424778f}, {0.62831855f, 0.4712389f, 1.8849556f}, 0.10f},
    {SpineHead, Spine, Head, {0, 0.30f, 0}, &kIdentity, {0, -0.14f, 0}, &kIdentity,
     {-0.9424779f, -kEps, -0.9424779f}, {kHalfPi, kEps, 0.9424779f}, 0.04f},
    {LeftHip, Pelvis, LeftUpperLeg, {-0.18f, -0.10f, 0}, &kIdentity, {0, 0.225f, 0}, &kIdentity,
     {-2.0943952f, -kEps, -kEps}, {1.2566371f, kEps, 0.9424779f}, 0.025f},
    {LeftKnee, LeftUpperLeg, LeftLowerLeg, {0, -0.225f, 0}, &kIdentity, {0, 0.185f, 0}, &kIdentity,
     {-kEps, -kEps, -kEps}, {2.1991148f, kEps, kEps}, 0.04f},
    {RightHip, Pelvis, RightUpperLeg, {0.18f, -0.10f, 0}, &kIdentity, {0, 0.225f, 0}, &kIdentity,
     {-2.0943952f, -kEps, -0.9424779f}, {1.2566371f, kEps, kEps}, 0.025f},
    {RightKnee, RightUpperLeg, RightLowerLeg, {0, -0.225f, 0}, &kIdentity, {0, 0.185f, 0}, &kIdentity,
     {-kEps, -kEps, -kEps}, {2.1991148f, kEps, kEps}, 0.04f},
    {LeftShoulder, Spine, LeftUpperArm, {-0.2f, 0.15f, 0}, &kIdentity, {0, -0.18f, 0}, &kLeftArmFrame,
     {-2.5132742f, -kEps, -kHalfPi}, {2.5132742f, 1.5550884f, kHalfPi}, 0.10440307f},
    {LeftElbow, LeftUpperArm, LeftLowerArm, {0, 0.18f, 0}, &kIdentity, {0, -0.14f, 0}, &kIdentity,
     {-kEps, -kEps, -kEps}, {2.1991148f, kEps, kEps}, 0.03f},
    {RightShoulder, Spine, RightUpperArm, {0.2f, 0.15f, 0}, &kIdentity, {0, -0.18f, 0}, &kRightArmFrame,
     {-2.5132742f, -1.5550884f, -kHalfPi}, {2.5132742f, kEps, kHalfPi}, 0.10440307f},
    {RightElbow, RightUpperArm, RightLowerArm, {0, 0.18f, 0}, &kIdentity, {0, -0.14f, 0}, &kIdentity,
     {-kEps, -kEps, -kEps}, {2.1991148f, kEps, kEps}, 0.03f},
};
// clang-format on

void expectVectorNear(const btVector3& actual, const btVector3& expected, float tolerance) {
    // The tolerance is absolute and applies to each component separately, so callers comparing
    // lengths multiply it by the figure's scale.
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

// Compares row by row with a fixed tolerance, since rotation entries do not grow with the figure's
// scale.
void expectBasisNear(const btMatrix3x3& actual, const btMatrix3x3& expected) {
    for (int row = 0; row < 3; ++row)
        expectVectorNear(actual[row], expected[row], 1e-6f);
}

// Bullet has no getter for this flag, so the body is serialized into a local record and the flag
// is read from there.
bool additionalDampingOf(btRigidBody* body) {
    btDefaultSerializer serializer;
    serializer.startSerialization();
    btRigidBodyData data;
    body->serialize(&data, &serializer);
    return data.m_additionalDamping != 0;
}

// Ignores the order of the two parts, because the table lists each pair one way round while
// callers may ask either way.
bool joined(BodyPart a, BodyPart b) {
    for (const JointExpectation& joint : kJoints)
        if ((joint.bodyA == a && joint.bodyB == b) || (joint.bodyA == b && joint.bodyB == a))
            return true;
    return false;
}

// A figure built into the real scene at a place of its own, not stepped.
struct FreshFigure {
    FreshFigure(float scale, const btVector3& offset)
        : offset(offset), scale(scale), figure(new RagDoll(scene.world(), offset, scale)) {}

    // Member order matters: the scene must exist before the figure is built into its world, and
    // reverse destruction removes the figure while that world is still alive.
    SceneUnderTest scene;
    btVector3 offset;
    float scale;
    std::unique_ptr<RagDoll> figure;
};

// The parameter is the figure's scale.
class RigAtScale : public ::testing::TestWithParam<float> {};

TEST_P(RigAtScale, BodiesHaveTheirCapsulesPlacesAndSettings) {
    const float scale = GetParam();
    FreshFigure fresh(scale, btVector3(30, 20, -30));
    const RagDoll& figure = *fresh.figure;
    for (const BodyExpectation& row : kBodies) {
        SCOPED_TRACE(row.part);
        btRigidBody* body = figure.bodies[row.part];
        ASSERT_NE(body, nullptr);
        auto* capsule = dynamic_cast<btCapsuleShape*>(body->getCollisionShape());
        ASSERT_NE(capsule, nullptr);
        EXPECT_EQ(figure.shapes[row.part], capsule);
        EXPECT_EQ(capsule->getUpAxis(), 1);
        // The table's sizes are for scale 5, so they are divided by 5 first: at scale 2 the pelvis
        // radius is 0.75 * 2 / 5 = 0.3.
        EXPECT_NEAR(capsule->getRadius(), row.radius * scale / 5, 1e-5f);
        EXPECT_NEAR(2 * capsule->getHalfHeight(), row.height * scale / 5, 1e-5f);

        const btTransform& place = body->getWorldTransform();
        expectVectorNear(place.getOrigin(), fresh.offset + row.position * scale, 1e-5f * scale);
        // A capsule extends along its local Y, so turning that axis into world space shows which
        // way the limb points. Rotation about the axis itself is not checked here.
        expectVectorNear(place.getBasis() * btVector3(0, 1, 0), row.axis, 1e-6f);
        expectVectorNear(body->getCenterOfMassTransform().getOrigin(), place.getOrigin(), 1e-6f);

        EXPECT_FLOAT_EQ(body->getInvMass(), 1.0f);
        btVector3 inertia;
        capsule->calculateLocalInertia(1.0f, inertia);
        // The body stores the inverse inertia and inverts it again on reading, so the comparison
        // allows a small relative error.
        expectVectorNear(body->getLocalInertia(), inertia, 1e-4f * inertia.length());
        // Without this, a zero inertia on both sides would pass the comparison above.
        EXPECT_GT(inertia.x(), 0);
        EXPECT_FLOAT_EQ(body->getLinearDamping(), row.part == Pelvis ? 0.1f : 0.05f);
        EXPECT_FLOAT_EQ(body->getAngularDamping(), 0.85f);
        EXPECT_TRUE(additionalDampingOf(body));
        // The lower legs end in the feet, as the rig has no separate foot bodies; they get twice
        // the friction of the other parts.
        const bool foot = row.part == LeftLowerLeg || row.part == RightLowerLeg;
        EXPECT_FLOAT_EQ(body->getFriction(), foot ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(body->getRestitution(), 0.f);
        EXPECT_FLOAT_EQ(body->getDeactivationTime(), 0.8f);
        EXPECT_FLOAT_EQ(body->getLinearSleepingThreshold(), 1.6f);
        EXPECT_FLOAT_EQ(body->getAngularSleepingThreshold(), 2.5f);
        EXPECT_EQ(body->getActivationState(), DISABLE_DEACTIVATION);
        // A factor of (0, 1, 0) lets the pelvis turn about the vertical only, which keeps the
        // figure upright. ThePelvisNeverTipsWhenPushedSideways checks the effect.
        EXPECT_EQ(body->getAngularFactor(),
                  row.part == Pelvis ? btVector3(0, 1, 0) : btVector3(1, 1, 1));
        EXPECT_EQ(body->getBroadphaseProxy()->m_collisionFilterGroup,
                  btBroadphaseProxy::DefaultFilter);
    }
}

TEST_P(RigAtScale, FigureReachesFromBelowTheFeetToTheTopOfTheHead) {
    const float scale = GetParam();
    FreshFigure fresh(scale, btVector3(-40, 30, 40));
    float bottom = FLT_MAX, top = -FLT_MAX;
    for (btRigidBody* body : fresh.figure->bodies) {
        btVector3 low, high;
        body->getAabb(low, high);
        bottom = std::min(bottom, low.y());
        top = std::max(top, high.y());
    }
    // A lower leg's centre is at 0.2, its half height is 0.185 and its radius 0.05, so it ends at
    // 0.2 - 0.235 = -0.035 per unit of scale. The figure's origin thus lies slightly above its
    // soles.
    EXPECT_NEAR(bottom, 30 - 0.035f * scale, 1e-4f * scale);
    // The head's centre is at 1.6, plus half height 0.025 and radius 0.1, which makes 1.725.
    EXPECT_NEAR(top, 30 + 1.725f * scale, 1e-4f * scale);
}

TEST_P(RigAtScale, JointsHaveTheirBodiesFramesAndRanges) {
    const float scale = GetParam();
    FreshFigure fresh(scale, btVector3(30, 20, -30));
    const RagDoll& figure = *fresh.figure;
    for (const JointExpectation& row : kJoints) {
        SCOPED_TRACE(row.joint);
        btGeneric6DofConstraint* joint = figure.joints[row.joint];
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(&joint->getRigidBodyA(), figure.bodies[row.bodyA]);
        EXPECT_EQ(&joint->getRigidBodyB(), figure.bodies[row.bodyB]);
        expectVectorNear(joint->getFrameOffsetA().getOrigin(), row.originA * scale, 1e-5f * scale);
        expectVectorNear(joint->getFrameOffsetB().getOrigin(), row.originB * scale, 1e-5f * scale);
        expectBasisNear(joint->getFrameOffsetA().getBasis(), *row.basisA);
        expectBasisNear(joint->getFrameOffsetB().getBasis(), *row.basisB);

        // The anchors do not coincide at spawn; the locked linear axes pull them together.
        const btVector3 anchorA =
            figure.bodies[row.bodyA]->getWorldTransform() * (row.originA * scale);
        const btVector3 anchorB =
            figure.bodies[row.bodyB]->getWorldTransform() * (row.originB * scale);
        // For the left knee the anchors lie at 0.65 - 0.225 = 0.425 and 0.2 + 0.185 = 0.385, a gap
        // of 0.04. At the left shoulder they differ by 0.03 in x and 0.1 in y, which gives 0.1044.
        EXPECT_NEAR(anchorA.distance(anchorB), row.anchorGap * scale, 1e-4f * scale);
        btVector3 linearLower, linearUpper;
        joint->getLinearLowerLimit(linearLower);
        joint->getLinearUpperLimit(linearUpper);
        // Equal lower and upper limits lock an axis in Bullet, so zero for both holds the anchors
        // together.
        EXPECT_EQ(linearLower, btVector3(0, 0, 0));
        EXPECT_EQ(linearUpper, btVector3(0, 0, 0));
        // Debug-drawn at 0.3 units, not the library's smaller default of 0.05.
        EXPECT_EQ(joint->getDbgDrawSize(), 0.3f);

        // The record holds the full range; the motors hold the rest angle, switched off.
        const JointRange* range = figure.jointRanges[row.joint];
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->constraint, joint);
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(axis);
            // Compared exactly: the table's literals must round to the same floats that the rig
            // stores.
            EXPECT_EQ(range->lower[axis], row.lower[axis]);
            EXPECT_EQ(range->upper[axis], row.upper[axis]);
            EXPECT_EQ(range->maxMotorForce[axis], 6.0f);  // the library's default
            const btRotationalLimitMotor& motor = motorOf(figure, row.joint, axis);
            const float rest = restAngleOf(row.joint, axis);
            // The rest angle must lie inside the full range, or the joint would be held at a pose
            // that its own record forbids.
            EXPECT_GE(rest, row.lower[axis]);
            EXPECT_LE(rest, row.upper[axis]);
            // Both limits at the rest angle lock the axis there. The motor's limits are therefore
            // narrower than the recorded range, which has to be read from the record instead.
            EXPECT_EQ(motor.m_loLimit, rest);
            EXPECT_EQ(motor.m_hiLimit, rest);
            // No step has measured the joint yet, so this is a value that was set, not a reading.
            // The left shoulder's X really stands at -pi/2 at this point.
            EXPECT_EQ(motor.m_currentPosition, rest);
            EXPECT_FALSE(motor.m_enableMotor);
            EXPECT_EQ(motor.m_targetVelocity, 0.f);
            EXPECT_EQ(motor.m_maxMotorForce, 6.0f);
            // This and the next three values equal Bullet's own defaults for a rotational limit
            // motor.
            EXPECT_EQ(motor.m_maxLimitForce, 300.f);
            EXPECT_EQ(motor.m_damping, 1.f);
            EXPECT_EQ(motor.m_limitSoftness, 0.5f);
            EXPECT_EQ(motor.m_stopERP, 0.2f);
        }
    }
}

// Scale 5 matches the size table directly; scale 2 shows that sizes, places and anchors grow in
// proportion, while angles and settings stay the same.
INSTANTIATE_TEST_SUITE_P(TwoScales, RigAtScale, ::testing::Values(5.0f, 2.0f));

// Bullet's solver works through constraints one after another, so a different order can change how
// the figure moves.
TEST(Rig, JointsAreAddedToTheWorldInTheirCreationOrder) {
    SceneUnderTest scene;
    const RagDoll& figure = *scene.stage.ragdolls[0];
    const JointIndex order[JointCount] = {SpineHead,  LeftShoulder, RightShoulder, LeftElbow,
                                          RightElbow, PelvisSpine,  LeftHip,       RightHip,
                                          LeftKnee,   RightKnee};
    // Stops the test before the loop could index past the world's constraints. It also confirms
    // that the first figure's joints are the only ones there.
    ASSERT_EQ(scene.world()->getNumConstraints(), JointCount);
    for (int i = 0; i < JointCount; ++i)
        EXPECT_EQ(scene.world()->getConstraint(i), figure.joints[order[i]]) << i;
}

TEST(Rig, JoinedBodiesDoNotCollideAndAllOtherPairsDo) {
    SceneUnderTest scene;
    const RagDoll& figure = *scene.stage.ragdolls[0];
    btDispatcher* dispatcher = scene.world()->getDispatcher();
    int joinedPairs = 0;
    for (int a = 0; a < BodyPartCount; ++a) {
        for (int b = a + 1; b < BodyPartCount; ++b) {
            const bool expected = !joined(BodyPart(a), BodyPart(b));
            joinedPairs += expected ? 0 : 1;
            // Asks the dispatcher itself, so the answer includes the collision exemption that a
            // constraint can give its two bodies.
            EXPECT_EQ(dispatcher->needsCollision(figure.bodies[a], figure.bodies[b]), expected)
                << a << " and " << b;
        }
    }
    // Of the 55 pairs among eleven bodies, ten are joined and 45 collide. The count also shows
    // that no two joints link the same pair.
    EXPECT_EQ(joinedPairs, JointCount);
}

TEST(Rig, SpawnReadingsAndTheLeftUpperArmsQuarterTurn) {
    SceneUnderTest scene;
    const RagDoll& figure = *scene.stage.ragdolls[0];
    // At spawn (before any step) the left shoulder reads -pi/2 on X, every other axis 0.
    for (int j = 0; j < JointCount; ++j) {
        for (int axis = 0; axis < 3; ++axis) {
            // The left arm's joint frame is a quarter turn about X away from the spine's, while
            // the right arm's lines up with it.
            const float expected = (j == LeftShoulder && axis == 0) ? -kHalfPi : 0.f;
            EXPECT_NEAR(angleOf(figure, JointIndex(j), axis), expected, 1e-5f) << j << "/" << axis;
        }
    }
    // Locked at 0, the left upper arm turns a quarter turn about its own axis in the first steps,
    // and every joint settles on its rest angle.
    scene.step(120);
    // The tolerance of 0.03 rad, about 1.7 degrees, leaves room for the small error that remains
    // because the solver corrects limits gradually.
    for (int j = 0; j < JointCount; ++j)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(angleOf(figure, JointIndex(j), axis), restAngleOf(JointIndex(j), axis),
                        0.03f)
                << j << "/" << axis;
}

TEST(Rig, TurningBodyBByAPositiveAngleReadsAsTheNegativeAngle) {
    SceneUnderTest scene;
    RagDoll& figure = *scene.stage.ragdolls[0];
    // The head turned by +0.3 about the neck frame's X axis (the rig's X) reads -0.3 on X.
    btTransform head = figure.bodies[Head]->getWorldTransform();
    // Multiplying from the left turns the head about a world axis while its origin stays put. No
    // step follows, so the reading reflects this pose alone.
    head.setBasis(btMatrix3x3(btQuaternion(btVector3(1, 0, 0), 0.3f)) * head.getBasis());
    figure.bodies[Head]->setWorldTransform(head);
    EXPECT_NEAR(angleOf(figure, SpineHead, 0), -0.3f, 1e-5f);
    EXPECT_NEAR(angleOf(figure, SpineHead, 1), 0.f, 1e-5f);
    EXPECT_NEAR(angleOf(figure, SpineHead, 2), 0.f, 1e-5f);
    // A lower leg turned by -0.5 about X (foot backward, toward +z) reads a knee bend of +0.5.
    btTransform shin = figure.bodies[LeftLowerLeg]->getWorldTransform();
    shin.setBasis(btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -0.5f)) * shin.getBasis());
    figure.bodies[LeftLowerLeg]->setWorldTransform(shin);
    EXPECT_NEAR(angleOf(figure, LeftKnee, 0), 0.5f, 1e-5f);
    // The lower end's direction from the shin's centre. Turning (0, -1, 0) by -0.5 about X gives z
    // = sin(0.5), about 0.48.
    const btVector3 foot = shin * btVector3(0, -1, 0) - shin.getOrigin();
    EXPECT_GT(foot.z(), 0.f);  // the knee bends the foot backward
}

TEST(Rig, ThePelvisNeverTipsWhenPushedSideways) {
    SceneUnderTest scene;
    RagDoll& figure = *scene.stage.ragdolls[0];
    scene.step(120);
    // A sideways blow high on the pelvis: it would roll a free body over.
    figure.bodies[Pelvis]->applyImpulse(btVector3(30, 0, 10), btVector3(0, 1.5f, 0));
    // Keeps the largest tilt over all 300 frames, since a pelvis that tipped and came back would
    // look upright at the end.
    float worstTilt = 0;
    for (int frame = 0; frame < 300; ++frame) {
        scene.step();
        // Column 1 of the basis is the body's own Y axis in world space. The blow's torque, (0,
        // 1.5, 0) x (30, 0, 10) = (15, 0, -45), has no Y part, so the angular factor cancels it
        // entirely.
        const btVector3 up = figure.bodies[Pelvis]->getWorldTransform().getBasis().getColumn(1);
        worstTilt = std::max(worstTilt, up.angle(btVector3(0, 1, 0)));
    }
    EXPECT_LT(worstTilt, 1e-3f);
    // With the joints pulled together, the head stands 0.15 + 0.15 + 0.30 + 0.14 = 0.74 per unit
    // of scale above the pelvis, or 3.7 at scale 5. Staying above 3 means that the torso has not
    // folded over.
    EXPECT_GT(heightOf(figure, Head), heightOf(figure, Pelvis) + 3);
}

TEST(Rig, NoBodySleepsNotEvenAfterAReset) {
    SceneUnderTest scene;  // its set-up resets the scene after spawning the first figure
    RagDoll& figure = *scene.stage.ragdolls[0];
    RagDoll* second = scene.stage.spawnRagdoll();
    ASSERT_NE(second, nullptr);
    scene.step(120);
    // A reset that left the bodies merely active would let them fall asleep during the still
    // seconds that follow, and a sleeping body ignores its joint motors.
    scene.stage.resetScene();
    // Ten seconds standing still: far past the library's time before sleep.
    scene.step(600);
    for (RagDoll* each : {&figure, second}) {
        for (btRigidBody* body : each->bodies) {
            EXPECT_EQ(body->getActivationState(), DISABLE_DEACTIVATION);
            EXPECT_TRUE(body->isActive());
        }
    }
}

TEST(Rig, UpdateActionChangesNothingWhileNotPlaying) {
    SceneUnderTest scene;
    RagDoll& figure = *scene.stage.ragdolls[0];
    // The fields are set directly instead of through play(), so an animation is selected while
    // playing stays false. That flag alone must keep updateAction() from touching the motors.
    figure.animation = Walk;
    figure.keyframeIndex = 0;
    figure.playing = false;
    figure.updateAction(scene.world(), 1.f / 60);
    EXPECT_EQ(figure.activeAnimation(), nullptr);
    EXPECT_EQ(figure.keyframeIndex, 0);
    for (int j = 0; j < JointCount; ++j) {
        for (int axis = 0; axis < 3; ++axis) {
            const btRotationalLimitMotor& motor = motorOf(figure, JointIndex(j), axis);
            EXPECT_EQ(motor.m_loLimit, restAngleOf(JointIndex(j), axis));
            EXPECT_EQ(motor.m_hiLimit, restAngleOf(JointIndex(j), axis));
            EXPECT_FALSE(motor.m_enableMotor);
        }
    }
}

TEST(Rig, ASecondFigureSharesTheAnimationsWithoutRebuildingThem) {
    SceneUnderTest scene;
    // The animations are shared globals. This snapshot is taken once the set-up has spawned the
    // first figure, so that only the second spawn can change them.
    Animation* const before[6] = {Walk, StandUp, SitDown, Jump, Gym, ClimbStairs};
    for (Animation* animation : before)
        ASSERT_NE(animation, nullptr);
    const int gymKeyframes = Gym->keyframes.size();
    scene.stage.spawnRagdoll();
    Animation* const after[6] = {Walk, StandUp, SitDown, Jump, Gym, ClimbStairs};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(after[i], before[i]);
    // Equal pointers alone would miss keyframes appended to the same object, so the length is
    // compared as well.
    EXPECT_EQ(Gym->keyframes.size(), gymKeyframes);
    EXPECT_EQ(gymKeyframes, 6);  // not appended to a second time
}

TEST(Rig, DestructionUnregistersEverythingItAdded) {
    SceneUnderTest scene;
    const int bodies = scene.world()->getNumCollisionObjects();
    const int constraints = scene.world()->getNumConstraints();
    // This figure is not in the stage's roster, so the test owns it and deletes it itself. The
    // counts taken before already include the set-up's first figure.
    auto* figure = new RagDoll(scene.world(), btVector3(40, 10, 40), 5);
    EXPECT_EQ(scene.world()->getNumCollisionObjects(), bodies + BodyPartCount);
    EXPECT_EQ(scene.world()->getNumConstraints(), constraints + JointCount);
    // Deletes the figure in the middle of an animation, when its action is in use and not just
    // registered.
    figure->play(Walk);
    scene.step(10);
    delete figure;
    EXPECT_EQ(scene.world()->getNumCollisionObjects(), bodies);
    EXPECT_EQ(scene.world()->getNumConstraints(), constraints);
    // The world goes on without calling the deleted figure's action.
    scene.step(10);
    // The world keeps plain pointers to its actions and calls them on each step, so one left
    // behind would be called on freed memory.
    EXPECT_EQ(scene.world()->getNumCollisionObjects(), bodies);
}

}  // namespace
