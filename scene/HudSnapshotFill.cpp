/*
 * Copies the state of the stage and its active figure into a snapshot of plain values for the
 * display. The roster part comes first and resets its fields, so a stage without an active figure
 * leaves no old animation or keyframe numbers behind. The servo part reads the live constraint
 * motors, and for each motor still on in the current keyframe it searches the world's contact
 * manifolds for what the limb beyond that joint touches. The stage is read through const
 * references throughout.
 */
#include "scene/HudSnapshotFill.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "animation/Animation.h"
#include "animation/AnimationNames.h"
#include "ragdoll/RagDoll.h"
#include "ragdoll/RigTables.h"
#include "scene/RagdollStage.h"

namespace {

// The scene's first three collision objects: the ground, the stairs and the bench (setupPhysics
// makes them in that order, before any figure).
constexpr int kGroundObject = 0, kStairsObject = 1, kBenchObject = 2;
// A contact closer than this counts as touching.
constexpr float kTouchDistance = 0.05f;
// An axis whose range is narrower than this is held still by its limits, not driven.
constexpr float kHeldRange = 1e-3f;

// Compares by address, so `object` may be any collision object, a figure's body or not.
bool isLimbBody(const RagDoll& figure, const std::vector<BodyPart>& parts,
                const btCollisionObject* object) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](BodyPart part) { return figure.bodies[part] == object; });
}

// What `other` is, seen from `figure`; false for the figure's own bodies.
bool touchOf(const RagdollStage& stage, const RagDoll& figure, const btCollisionObject* other,
             LimbTouch& touch) {
    const btCollisionObjectArray& objects = stage.dynamicsWorld->getCollisionObjectArray();
    // The three fixed indices are valid only once the world holds at least three objects.
    if (objects.size() > kBenchObject) {
        const LimbTouch::Kind scenery[] = {LimbTouch::Ground, LimbTouch::Stairs, LimbTouch::Bench};
        for (int i : {kGroundObject, kStairsObject, kBenchObject}) {
            if (other == objects[i]) {
                touch = {scenery[i], 0};
                return true;
            }
        }
    }
    // Figures are numbered from 1 by their slot, and empty slots keep their number: the figure in
    // slot 2 is 3 even when slot 1 is null.
    for (int i = 0; i < stage.ragdolls.size(); ++i) {
        const RagDoll* someone = stage.ragdolls[i];
        if (someone == nullptr || std::find(std::begin(someone->bodies), std::end(someone->bodies),
                                            other) == std::end(someone->bodies))
            continue;
        touch = {LimbTouch::Figure, i + 1};
        // `touch` is filled in even when the answer is false, so the caller must look at the
        // result before using it.
        return someone != &figure;
    }
    // Whatever is neither scenery nor part of a figure is reported as a box.
    touch = {LimbTouch::Box, 0};
    return true;
}

std::vector<LimbTouch> touchesOf(const RagdollStage& stage, const RagDoll& figure,
                                 JointIndex joint) {
    const std::vector<BodyPart> parts = bodiesBeyond(joint);
    std::vector<LimbTouch> touches;
    // Several manifolds can lead to the same thing, which is listed once, in the order first
    // found.
    auto add = [&touches](const LimbTouch& touch) {
        if (std::find(touches.begin(), touches.end(), touch) == touches.end())
            touches.push_back(touch);
    };
    if (isLimbBody(figure, parts, stage.grabber().getGrabbedBody()))
        add({LimbTouch::Mouse, 0});
    btDispatcher* dispatcher = stage.dynamicsWorld->getDispatcher();
    for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        bool touching = false;
        // A manifold can keep points whose surfaces have parted a little. A gap of 0.02 counts as
        // touching, and so does an overlap, whose distance is negative; a gap of 0.08 does not.
        for (int c = 0; c < manifold->getNumContacts(); ++c)
            touching = touching || manifold->getContactPoint(c).getDistance() < kTouchDistance;
        if (!touching)
            continue;
        // The limb may be either body of the manifold, so both orders are tried. Contacts within
        // the limb fail the second isLimbBody test, and those with the rest of the same figure are
        // turned down by touchOf.
        for (int side = 0; side < 2; ++side) {
            const btCollisionObject* mine = side == 0 ? manifold->getBody0() : manifold->getBody1();
            const btCollisionObject* other =
                side == 0 ? manifold->getBody1() : manifold->getBody0();
            LimbTouch touch;
            if (isLimbBody(figure, parts, mine) && !isLimbBody(figure, parts, other) &&
                touchOf(stage, figure, other, touch))
                add(touch);
        }
    }
    return touches;
}

// The axes of the current keyframe whose motors are still on, in the keyframe's order.
void fillWaiting(const RagdollStage& stage, const RagDoll& figure,
                 std::vector<WaitingServo>& servos) {
    servos.clear();
    const Animation* animation = figure.activeAnimation();
    // The index is checked at both ends because it is used to subscript the keyframes just below.
    if (animation == nullptr || figure.keyframeIndex < 0 ||
        figure.keyframeIndex >= animation->keyframes.size())
        return;
    const Keyframe& keyframe = animation->keyframes[figure.keyframeIndex];
    for (int t = 0; t < keyframe.targets.size(); ++t) {
        const JointIndex joint = JointIndex(keyframe.targets[t].joint);
        for (int axis = 0; axis < 3; ++axis) {
            const btRotationalLimitMotor& motor =
                *figure.joints[joint]->getRotationalLimitMotor(axis);
            if (!motor.m_enableMotor)
                continue;
            WaitingServo servo;
            servo.joint = joint;
            servo.axis = axis;
            // The distance has no sign: from 0.25 to a target of 0.5 radians, or back, is about
            // 14.3 degrees.
            servo.degreesToGo =
                float(std::fabs((double(targetOf(motor)) - double(motor.m_currentPosition)) *
                                double(SIMD_DEGS_PER_RAD)));
            // The touches belong to the joint, so waiting axes of the same joint get equal lists.
            servo.touches = touchesOf(stage, figure, joint);
            servos.push_back(servo);
        }
    }
}

}  // namespace

// Works in radians, so the threshold is about 0.06 degrees.
bool axisMoves(const JointRange& range, int axis) {
    return range.upper[axis] - range.lower[axis] >= kHeldRange;
}

// The motor turns toward the limit its velocity points at, and that limit stops it. With limits of
// -0.5 and 1, a velocity of -2 gives -0.5; a velocity of zero counts as upward and gives 1.
float targetOf(const btRotationalLimitMotor& motor) {
    return motor.m_targetVelocity >= 0 ? motor.m_hiLimit : motor.m_loLimit;
}

void fillJoints(const RagDoll& figure, ServoAxis (&joints)[JointCount][3]) {
    for (int joint = 0; joint < JointCount; ++joint) {
        const JointRange& range = *figure.jointRanges[joint];
        for (int axis = 0; axis < 3; ++axis) {
            const btRotationalLimitMotor& motor =
                *figure.joints[joint]->getRotationalLimitMotor(axis);
            ServoAxis& servo = joints[joint][axis];
            // Judged by the range recorded for the joint, while `target` and `locked` below come
            // from the motor's present limits, which can be narrower.
            servo.moves = axisMoves(range, axis);
            servo.angle = motor.m_currentPosition;
            servo.driven = motor.m_enableMotor;
            servo.target = targetOf(motor);
            servo.velocity = motor.m_targetVelocity;
            servo.force = motor.m_maxMotorForce;
            servo.locked = motor.m_loLimit == motor.m_hiLimit;
        }
    }
}

void fillRosterSnapshot(const RagdollStage& stage, HudSnapshot& snapshot) {
    snapshot.paused = stage.idle;
    snapshot.figureCount = stage.ragdolls.size();
    const RagDoll* figure = stage.activeFigure();
    // Counted from 1, which leaves 0 to mean that no figure is active.
    snapshot.activeFigure = figure == nullptr ? 0 : stage.activeRagdoll + 1;
    snapshot.animation.clear();
    snapshot.keyframe = snapshot.keyframeCount = snapshot.keyframeSubsteps = 0;
    if (figure == nullptr)
        return;
    if (const Animation* animation = figure->activeAnimation()) {
        snapshot.animation = animationName(animation);
        // Also counted from 1: index 0 of four keyframes is shown as 1 of 4, and an index of -1 as
        // 0.
        snapshot.keyframe = figure->keyframeIndex + 1;
        snapshot.keyframeCount = animation->keyframes.size();
        snapshot.keyframeSubsteps = figure->keyframeSubsteps;
    }
}

void fillHudSnapshot(const RagdollStage& stage, HudSnapshot& snapshot) {
    fillRosterSnapshot(stage, snapshot);
    snapshot.shotSpeed = stage.grabber().getShotSpeed();
    snapshot.lastDump = stage.lastDump;
    snapshot.playback = stage.playbackStatus;
    const RagDoll* figure = stage.activeFigure();
    snapshot.waiting.clear();
    if (figure != nullptr) {
        // The search for touches goes through the world's dispatcher, so without a world the list
        // stays empty as cleared above.
        if (stage.dynamicsWorld != nullptr)
            fillWaiting(stage, *figure, snapshot.waiting);
        // Runs only for an active figure; otherwise `joints` keeps its earlier values, and
        // activeFigure being 0 tells that they are stale.
        fillJoints(*figure, snapshot.joints);
    }
    stage.overlays.fillSnapshot(snapshot);
}
