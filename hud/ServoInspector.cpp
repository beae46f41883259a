#include "hud/ServoInspector.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "animation/Animation.h"
#include "hud/TextWrap.h"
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

const char* const kShortNames[JointCount] = {"waist",  "neck",    "L hip",   "L knee",  "R hip",
                                             "R knee", "L shldr", "L elbow", "R shldr", "R elbow"};

// Body B of the joint and every body hanging from it.
std::vector<BodyPart> bodiesBeyond(JointIndex joint) {
    std::vector<BodyPart> parts{kJointRows[joint].bodyB};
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
    if (isLimbBody(figure, parts, stage.grabber().getGrabbedBody()))
        add("the mouse");
    btDispatcher* dispatcher = stage.dynamicsWorld->getDispatcher();
    for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        bool touching = false;
        for (int c = 0; c < manifold->getNumContacts(); ++c)
            touching = touching || manifold->getContactPoint(c).getDistance() < kTouchDistance;
        if (!touching)
            continue;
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

// "waits for" and its items, one a joint with its axes together: "L knee X23 deg (stairs)"; or a
// sentence saying that nothing is waited for.
std::vector<std::string> waitingItems(const std::vector<WaitingServo>& servos,
                                      const RagDoll& figure, std::string& lead) {
    lead = "waits for ";
    if (servos.empty()) {
        lead.clear();
        return {figure.activeAnimation() == nullptr ? "no keyframe plays"
                                                    : "the keyframe waits for no axis"};
    }
    std::vector<std::string> items;
    for (size_t i = 0; i < servos.size(); ++i) {
        const bool sameJoint = i > 0 && servos[i - 1].joint == servos[i].joint;
        const bool lastOfJoint = i + 1 == servos.size() || servos[i + 1].joint != servos[i].joint;
        char part[48];
        std::snprintf(part, sizeof part, "%s%s%c%.0f",
                      sameJoint ? " " : kShortNames[servos[i].joint], sameJoint ? "" : " ",
                      "XYZ"[servos[i].axis], double(servos[i].degreesToGo));
        if (!sameJoint)
            items.emplace_back();
        items.back() += part;
        if (!lastOfJoint)
            continue;
        items.back() += " deg";
        for (size_t t = 0; t < servos[i].touches.size(); ++t)
            items.back() += (t == 0 ? " (" : ", ") + servos[i].touches[t];
        if (!servos[i].touches.empty())
            items.back() += ")";
    }
    return items;
}

std::string joined(const std::string& lead, const std::vector<std::string>& items,
                   const std::string& separator) {
    std::string line = lead;
    for (size_t i = 0; i < items.size(); ++i)
        line += (i == 0 ? "" : separator + " ") + items[i];
    return line;
}

// A motor force in at most four characters: "0.1", "120", "3e8".
std::string shortNumber(double value) {
    char text[16];
    if (std::fabs(value) >= 1000) {
        const int exponent = int(std::floor(std::log10(std::fabs(value))));
        std::snprintf(text, sizeof text, "%.0fe%d", value / std::pow(10.0, exponent), exponent);
    } else {
        std::snprintf(text, sizeof text, "%.3g", value);
    }
    return text;
}

// The joint's name padded to its column, and one item an axis that its range lets move.
std::vector<std::string> jointItems(const RagDoll& figure, JointIndex joint, std::string& name) {
    char padded[16];
    std::snprintf(padded, sizeof padded, "%-8s ", kShortNames[joint]);
    name = padded;
    std::vector<std::string> items;
    const JointRange& range = *figure.jointRanges[joint];
    for (int axis = 0; axis < 3; ++axis) {
        if (range.upper[axis] - range.lower[axis] < kHeldRange)
            continue;
        const btRotationalLimitMotor& motor = *figure.joints[joint]->getRotationalLimitMotor(axis);
        char part[48];
        // Whole degrees, without a "-0".
        const double angle = std::round(degrees(motor.m_currentPosition)) + 0.0;
        if (motor.m_enableMotor) {
            const float end = motor.m_targetVelocity >= 0 ? motor.m_hiLimit : motor.m_loLimit;
            std::snprintf(part, sizeof part, "%c%.0f>%.0f v%.1f f%s", "XYZ"[axis], angle,
                          std::round(degrees(end)) + 0.0, double(motor.m_targetVelocity),
                          shortNumber(double(motor.m_maxMotorForce)).c_str());
        } else if (motor.m_loLimit == motor.m_hiLimit) {
            std::snprintf(part, sizeof part, "%c%.0f lock", "XYZ"[axis], angle);
        } else {
            std::snprintf(part, sizeof part, "%c%.0f free", "XYZ"[axis], angle);
        }
        items.push_back(part);
    }
    return items;
}

// The inspector's text as lines of at most `width` characters (unwrapped when `width` is 0).
std::vector<std::string> inspectorLines(const RagdollStage& stage, size_t width) {
    const RagDoll* figure = stage.activeFigure();
    std::vector<std::string> lines;
    auto add = [&lines, width](const std::string& lead, const std::vector<std::string>& items,
                               const std::string& separator, size_t indent) {
        if (width == 0) {
            lines.push_back(joined(lead, items, separator));
            return;
        }
        for (const std::string& line : wrapItems(lead, items, separator, width, indent))
            lines.push_back(line);
    };
    if (figure == nullptr || stage.dynamicsWorld == nullptr) {
        add("", {"no figure to inspect"}, "", 0);
        return lines;
    }
    std::string lead;
    const std::vector<std::string> waiting =
        waitingItems(waitingServos(stage, *figure), *figure, lead);
    add(lead, waiting, ",", 2);
    for (int joint = 0; joint < JointCount; ++joint) {
        const std::vector<std::string> axes = jointItems(*figure, JointIndex(joint), lead);
        add(lead, axes, "", lead.size());
    }
    return lines;
}

}  // namespace

const char* servoJointName(JointIndex joint) {
    return kShortNames[joint];
}

std::vector<WaitingServo> waitingServos(const RagdollStage& stage, const RagDoll& figure) {
    std::vector<WaitingServo> servos;
    const Animation* animation = figure.activeAnimation();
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
            servo.degreesToGo =
                float(std::fabs(degrees(double(end) - double(motor.m_currentPosition))));
            servo.touches = touchesOf(stage, figure, joint);
            servos.push_back(servo);
        }
    }
    return servos;
}

std::vector<std::string> servoInspectorLines(const RagdollStage& stage) {
    return inspectorLines(stage, 0);
}

std::vector<std::vector<std::string>> servoInspectorPages(const RagdollStage& stage, int columns,
                                                          int rows) {
    const size_t width = size_t(std::max(columns, kInspectorMinColumns));
    const size_t body = size_t(std::max(rows, kInspectorMinRows) - 1);
    const std::vector<std::string> lines = inspectorLines(stage, width);
    std::vector<std::vector<std::string>> pages;
    for (size_t l = 0; l < lines.size(); l += body)
        pages.emplace_back(lines.begin() + long(l),
                           lines.begin() + long(std::min(l + body, lines.size())));
    for (size_t p = 0; p < pages.size(); ++p)
        pages[p].insert(pages[p].begin(),
                        pageHeading("servo inspector", "servo", "F9", p + 1, pages.size(), width));
    return pages;
}
