/*
 * Reports why a keyframe has not finished: it goes through the keyframe's targets, takes the axes
 * whose motors still run, measures the angle left to each axis's limit and lists what the limb
 * beyond the joint touches. The touches come from the contact manifolds of the world's dispatcher,
 * so they tell of the last collision pass. The resulting list can then be asked whether an
 * obstacle is involved, or turned into a line of text.
 */
#include "tests/support/WaitingAxes.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "animation/Animation.h"
#include "ragdoll/RigTables.h"

namespace {

// The scene's first three collision objects: the ground, the stairs and the bench.
constexpr int kGroundObject = 0, kStairsObject = 1, kBenchObject = 2;

bool isFigureBody(const RagDoll& figure, const btCollisionObject* object) {
    return std::find(std::begin(figure.bodies), std::end(figure.bodies), object) !=
           std::end(figure.bodies);
}

// Goes through the world's manifolds and names what the bodies in `parts` touch outside `parts`.
// The ground, stairs and bench are told by their place in the world's object array, so the scene
// must add them first and in that order.
std::vector<Touch> touchesOf(const SceneUnderTest& scene, const RagDoll& figure,
                             const std::vector<BodyPart>& parts) {
    const btCollisionObjectArray& objects = scene.world()->getCollisionObjectArray();
    btDispatcher* dispatcher = scene.world()->getDispatcher();
    std::vector<Touch> touches;
    auto add = [&touches](Touch touch) {
        if (std::find(touches.begin(), touches.end(), touch) == touches.end())
            touches.push_back(touch);
    };
    auto isLimbBody = [&](const btCollisionObject* object) {
        return std::any_of(parts.begin(), parts.end(),
                           [&](BodyPart part) { return figure.bodies[part] == object; });
    };
    for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        // A manifold can exist with no points, or with points still apart. A gap under 0.05 counts
        // as touching, so a limb resting with a slight separation is not missed.
        bool touching = false;
        for (int c = 0; c < manifold->getNumContacts(); ++c)
            touching = touching || manifold->getContactPoint(c).getDistance() < 0.05f;
        if (!touching)
            continue;
        // Bullet may put the limb's body on either side of the pair, so both are tried.
        for (int side = 0; side < 2; ++side) {
            const btCollisionObject* mine = side == 0 ? manifold->getBody0() : manifold->getBody1();
            const btCollisionObject* other =
                side == 0 ? manifold->getBody1() : manifold->getBody0();
            // Contacts between two bodies of the limb itself are dropped from both sides.
            if (!isLimbBody(mine) || isLimbBody(other))
                continue;
            // The figure's own bodies are tested first, or one with a capsule shape would reach
            // the capsule test below and pass for another figure. What no test matches counts as a
            // box.
            if (isFigureBody(figure, other))
                add(Touch::OwnBody);
            else if (other == objects[kGroundObject])
                add(Touch::Ground);
            else if (other == objects[kStairsObject])
                add(Touch::Stairs);
            else if (other == objects[kBenchObject])
                add(Touch::Bench);
            else if (other->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE)
                add(Touch::OtherFigure);
            else
                add(Touch::Box);
        }
    }
    return touches;
}

const char* nameOf(Touch touch) {
    switch (touch) {
        case Touch::Ground:
            return "ground";
        case Touch::Stairs:
            return "stairs";
        case Touch::Bench:
            return "bench";
        case Touch::OtherFigure:
            return "another figure";
        case Touch::Box:
            return "a box";
        case Touch::OwnBody:
            return "its own body";
    }
    return "";
}

}  // namespace

std::vector<WaitingAxis> waitingAxes(const SceneUnderTest& scene, const RagDoll& figure) {
    std::vector<WaitingAxis> axes;
    const Animation* animation = figure.activeAnimation();
    // With no animation playing, or a keyframe index outside the animation, no axis waits and the
    // list is empty.
    if (animation == nullptr || figure.keyframeIndex < 0 ||
        figure.keyframeIndex >= animation->keyframes.size())
        return axes;
    const Keyframe& keyframe = animation->keyframes[figure.keyframeIndex];
    for (int t = 0; t < keyframe.targets.size(); ++t) {
        const JointIndex joint = JointIndex(keyframe.targets[t].joint);
        btGeneric6DofConstraint* constraint = figure.joints[joint];
        // Brings the angles that getAngle returns up to date with where the two bodies are now.
        constraint->calculateTransforms();
        for (int axis = 0; axis < 3; ++axis) {
            const btRotationalLimitMotor& motor = *constraint->getRotationalLimitMotor(axis);
            if (!motor.m_enableMotor)
                continue;
            // The motor drives toward the upper limit when its velocity is zero or positive, else
            // toward the lower. With limits -0.2 and 0.7, a positive velocity and the angle at
            // 0.5, 0.2 radians remain, about 11.5 degrees.
            const float end = motor.m_targetVelocity >= 0 ? motor.m_hiLimit : motor.m_loLimit;
            WaitingAxis waiting;
            waiting.joint = joint;
            waiting.axis = axis;
            waiting.degreesToGo =
                std::fabs(end - constraint->getAngle(axis)) * float(SIMD_DEGS_PER_RAD);
            waiting.touches = touchesOf(scene, figure, bodiesBeyond(joint));
            axes.push_back(waiting);
        }
    }
    return axes;
}

// Stops at the first obstacle found; an empty list gives false.
bool heldBySomething(const std::vector<WaitingAxis>& axes) {
    for (const WaitingAxis& axis : axes)
        for (Touch touch : axis.touches)
            if (touch != Touch::Ground && touch != Touch::OwnBody)
                return true;
    return false;
}

std::string describe(const std::vector<WaitingAxis>& axes) {
    std::string text;
    for (const WaitingAxis& axis : axes) {
        char line[96];
        // An empty `text` marks the first axis, which gets no separator. The axis number picks its
        // letter out of "XYZ", so it must be 0 to 2.
        std::snprintf(line, sizeof line, "%s%s %c %.1f deg", text.empty() ? "" : "; ",
                      kJointNames[axis.joint], "XYZ"[axis.axis], axis.degreesToGo);
        text += line;
        for (size_t i = 0; i < axis.touches.size(); ++i)
            text += std::string(i == 0 ? " (" : ", ") + nameOf(axis.touches[i]);
        if (!axis.touches.empty())
            text += ")";
    }
    return text;
}
