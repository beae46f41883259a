/*
 * Turns the state of the active figure's joint motors into lines of text. servoInspectorLines
 * first has waitingServos collect the axes of the current keyframe whose motors are still on, each
 * with what the limb beyond its joint touches, found through the mouse grab and Bullet's contact
 * manifolds. waitingLine joins these into one line, and jointLine then gives a line per joint,
 * straight from the motors and their limits. Nothing is kept between calls.
 */
#include "scene/ServoInspector.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "animation/Animation.h"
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

// Indexed by JointIndex, so the order must follow that enum. The longest names have seven
// characters, which leaves a space in the eight-column field of jointLine.
const char* const kShortNames[JointCount] = {"waist",  "neck",    "L hip",   "L knee",  "R hip",
                                             "R knee", "L shldr", "L elbow", "R shldr", "R elbow"};

// Body B of the joint and every body hanging from it.
std::vector<BodyPart> bodiesBeyond(JointIndex joint) {
    std::vector<BodyPart> parts{kJointRows[joint].bodyB};
    // The list grows while it is walked: a row whose body A is already in it adds its body B,
    // until no row adds more. An index is used because push_back may move the elements. The rows
    // must not form a loop, or this would not end.
    for (size_t i = 0; i < parts.size(); ++i)
        for (const JointRow& row : kJointRows)
            if (row.bodyA == parts[i])
                parts.push_back(row.bodyB);
    return parts;
}

bool isLimbBody(const RagDoll& figure, const std::vector<BodyPart>& parts,
                const btCollisionObject* object) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](BodyPart part) { return figure.bodies[part] == object; });
}

// What `other` is, seen from `figure`; empty for the figure's own bodies.
std::string nameOf(const RagdollStage& stage, const RagDoll& figure,
                   const btCollisionObject* other) {
    const btCollisionObjectArray& objects = stage.dynamicsWorld->getCollisionObjectArray();
    if (objects.size() > kBenchObject) {
        if (other == objects[kGroundObject])
            return "ground";
        if (other == objects[kStairsObject])
            return "stairs";
        if (other == objects[kBenchObject])
            return "bench";
    }
    for (int i = 0; i < stage.ragdolls.size(); ++i) {
        const RagDoll* someone = stage.ragdolls[i];
        if (someone == nullptr || std::find(std::begin(someone->bodies), std::end(someone->bodies),
                                            other) == std::end(someone->bodies))
            continue;
        // The number is the place in the roster plus one, as on the status line. The figure itself
        // gives an empty name, which touchesOf drops, so a limb resting on its own figure is not
        // reported.
        return someone == &figure ? std::string() : "figure " + std::to_string(i + 1);
    }
    return "a box";
}

std::vector<std::string> touchesOf(const RagdollStage& stage, const RagDoll& figure,
                                   JointIndex joint) {
    const std::vector<BodyPart> parts = bodiesBeyond(joint);
    std::vector<std::string> touches;
    auto add = [&touches](const std::string& touch) {
        if (!touch.empty() && std::find(touches.begin(), touches.end(), touch) == touches.end())
            touches.push_back(touch);
    };
    // A grab is not a contact, so no manifold shows it and it is asked for separately.
    if (isLimbBody(figure, parts, stage.grabber().getGrabbedBody()))
        add("the mouse");
    btDispatcher* dispatcher = stage.dynamicsWorld->getDispatcher();
    for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        bool touching = false;
        // Bullet keeps points in a manifold that are slightly apart, so the distance decides; an
        // overlap is negative and counts too.
        for (int c = 0; c < manifold->getNumContacts(); ++c)
            touching = touching || manifold->getContactPoint(c).getDistance() < kTouchDistance;
        if (!touching)
            continue;
        // Either body of a manifold may be the limb's, so both orders are tried. Contacts between
        // two bodies of the same limb are passed over.
        for (int side = 0; side < 2; ++side) {
            const btCollisionObject* mine = side == 0 ? manifold->getBody0() : manifold->getBody1();
            const btCollisionObject* other =
                side == 0 ? manifold->getBody1() : manifold->getBody0();
            if (isLimbBody(figure, parts, mine) && !isLimbBody(figure, parts, other))
                add(nameOf(stage, figure, other));
        }
    }
    return touches;
}

double degrees(double radians) {
    return radians * double(SIMD_DEGS_PER_RAD);
}

std::string waitingLine(const std::vector<WaitingServo>& servos, const RagDoll& figure) {
    if (servos.empty()) {
        return figure.activeAnimation() == nullptr ? "no keyframe plays"
                                                   : "the keyframe waits for no axis";
    }
    // One group a joint: "L knee X23 deg (stairs)", its axes together.
    std::string line = "waits for";
    for (size_t i = 0; i < servos.size(); ++i) {
        // Grouping needs the axes of one joint next to each other, as waitingServos adds them. For
        // a waist with X31 and Y27 that touches the ground, the passes append " waist X31", then "
        // Y27", and after the last axis " deg (ground)".
        const bool sameJoint = i > 0 && servos[i - 1].joint == servos[i].joint;
        const bool lastOfJoint = i + 1 == servos.size() || servos[i + 1].joint != servos[i].joint;
        char part[48];
        std::snprintf(part, sizeof part, "%s%s%s%c%.0f",
                      i == 0      ? " "
                      : sameJoint ? ""
                                  : ", ",
                      sameJoint ? " " : kShortNames[servos[i].joint], sameJoint ? "" : " ",
                      "XYZ"[servos[i].axis], double(servos[i].degreesToGo));
        line += part;
        if (!lastOfJoint)
            continue;
        line += " deg";
        for (size_t t = 0; t < servos[i].touches.size(); ++t)
            line += (t == 0 ? " (" : ", ") + servos[i].touches[t];
        if (!servos[i].touches.empty())
            line += ")";
    }
    return line;
}

// A motor force in at most four characters: "0.1", "120", "3e8".
std::string shortNumber(double value) {
    char text[16];
    if (std::fabs(value) >= 1000) {
        // %g would write 3e8 as 3e+08, so the exponent is split off by hand: log10 is about 8.48,
        // its floor 8, and 3e8 / 1e8 prints as 3.
        const int exponent = int(std::floor(std::log10(std::fabs(value))));
        std::snprintf(text, sizeof text, "%.0fe%d", value / std::pow(10.0, exponent), exponent);
    } else {
        std::snprintf(text, sizeof text, "%.3g", value);
    }
    return text;
}

std::string jointLine(const RagDoll& figure, JointIndex joint) {
    char name[16];
    std::snprintf(name, sizeof name, "%-8s", kShortNames[joint]);
    std::string line = name;
    const JointRange& range = *figure.jointRanges[joint];
    for (int axis = 0; axis < 3; ++axis) {
        // The joint's own range decides whether the axis is listed, not the motor's present
        // limits, so a movable axis that is locked for now still shows.
        if (range.upper[axis] - range.lower[axis] < kHeldRange)
            continue;
        const btRotationalLimitMotor& motor = *figure.joints[joint]->getRotationalLimitMotor(axis);
        char part[48];
        // Whole degrees, without a "-0".
        const double angle = std::round(degrees(motor.m_currentPosition)) + 0.0;
        if (motor.m_enableMotor) {
            // The sign of the velocity tells which limit the motor drives toward: with limits of
            // -10 and 60 degrees, a negative velocity aims at -10.
            const float end = motor.m_targetVelocity >= 0 ? motor.m_hiLimit : motor.m_loLimit;
            std::snprintf(part, sizeof part, " %c%.0f>%.0f v%.1f f%s", "XYZ"[axis], angle,
                          std::round(degrees(end)) + 0.0, double(motor.m_targetVelocity),
                          shortNumber(double(motor.m_maxMotorForce)).c_str());
        } else if (motor.m_loLimit == motor.m_hiLimit) {
            std::snprintf(part, sizeof part, " %c%.0f lock", "XYZ"[axis], angle);
        } else {
            std::snprintf(part, sizeof part, " %c%.0f free", "XYZ"[axis], angle);
        }
        line += part;
    }
    return line;
}

}  // namespace

const char* servoJointName(JointIndex joint) {
    return kShortNames[joint];
}

std::vector<WaitingServo> waitingServos(const RagdollStage& stage, const RagDoll& figure) {
    std::vector<WaitingServo> servos;
    const Animation* animation = figure.activeAnimation();
    // An index outside the keyframes gives an empty list; with an animation active, waitingLine
    // then reports that the keyframe waits for no axis.
    if (animation == nullptr || figure.keyframeIndex < 0 ||
        figure.keyframeIndex >= animation->keyframes.size())
        return servos;
    const Keyframe& keyframe = animation->keyframes[figure.keyframeIndex];
    for (int t = 0; t < keyframe.targets.size(); ++t) {
        const JointIndex joint = JointIndex(keyframe.targets[t].joint);
        for (int axis = 0; axis < 3; ++axis) {
            const btRotationalLimitMotor& motor =
                *figure.joints[joint]->getRotationalLimitMotor(axis);
            if (!motor.m_enableMotor)
                continue;
            const float end = motor.m_targetVelocity >= 0 ? motor.m_hiLimit : motor.m_loLimit;
            WaitingServo servo;
            servo.joint = joint;
            servo.axis = axis;
            // The motor's angles are in radians: an end of 0.5 and a position of 0.1 leave 0.4,
            // about 23 degrees. The absolute value serves both directions.
            servo.degreesToGo =
                float(std::fabs(degrees(double(end) - double(motor.m_currentPosition))));
            // Depends on the joint alone, so its axes carry the same touches and waitingLine can
            // print those of the last one.
            servo.touches = touchesOf(stage, figure, joint);
            servos.push_back(servo);
        }
    }
    return servos;
}

std::vector<std::string> servoInspectorLines(const RagdollStage& stage) {
    const RagDoll* figure = stage.activeFigure();
    // Must come first: touchesOf reads the dynamics world without checking it.
    if (figure == nullptr || stage.dynamicsWorld == nullptr)
        return {"no figure to inspect"};
    std::vector<std::string> lines{waitingLine(waitingServos(stage, *figure), *figure)};
    for (int joint = 0; joint < JointCount; ++joint)
        lines.push_back(jointLine(*figure, JointIndex(joint)));
    return lines;
}
