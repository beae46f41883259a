#include "scene/JointPose.h"

#include <btBulletDynamicsCommon.h>

#include <map>

#include "animation/Animation.h"
#include "animation/AnimationNames.h"
#include "animation/StepRate.h"
#include "ragdoll/RagDoll.h"
#include "scene/HudSnapshotFill.h"
#include "session/PanelControls.h"
#include "workbench/JointsView.h"

namespace {

// The angle that `motor` aims its axis at.
btScalar aimOf(const btRotationalLimitMotor& motor) {
    if (motor.m_enableMotor)
        return motor.m_targetVelocity >= 0 ? motor.m_hiLimit : motor.m_loLimit;
    if (motor.m_loLimit == motor.m_hiLimit)
        return motor.m_loLimit;
    return motor.m_currentPosition;
}

// The joint's motor force as an animation gives it (motorForceSetting turned back), read from its
// first axis that is not free (the player sets the force of every other); kPoseForce where that
// has the joint's own default.
float forceOf(const RagDoll& figure, int joint) {
    const JointRange& range = *figure.jointRanges[joint];
    for (int axis = 0; axis < 3; ++axis) {
        if (range.lower[axis] > range.upper[axis])
            continue;
        const btScalar force = figure.joints[joint]->getRotationalLimitMotor(axis)->m_maxMotorForce;
        return force == range.maxMotorForce[axis] ? kPoseForce
                                                  : float(double(force) / double(kStepsPerSecond));
    }
    return kPoseForce;
}

float degrees(btScalar radians) {
    return float(double(radians) * double(SIMD_DEGS_PER_RAD));
}

// The pose animations, one a figure, never freed: a figure may play its own until the program
// ends, and the overlays know it by its name.
Animation& poseAnimationOf(const RagDoll& figure) {
    static std::map<const RagDoll*, Animation*> animations;
    Animation*& animation = animations[&figure];
    if (animation == nullptr) {
        animation = new Animation;
        nameAnimation(animation, "pose");
    }
    return *animation;
}

}  // namespace

Keyframe slidersPose(const RagDoll& figure) {
    Keyframe pose(kSlidersPoseSeconds);
    for (int joint = 0; joint < JointCount; ++joint) {
        btVector3 angles(0, 0, 0);
        for (int axis = 0; axis < 3; ++axis)
            angles[axis] = aimOf(*figure.joints[joint]->getRotationalLimitMotor(axis));
        pose.targets.push_back(JointTarget(joint, angles, forceOf(figure, joint)));
    }
    return pose;
}

void holdPose(RagDoll& figure, const Keyframe& pose) {
    Animation& animation = poseAnimationOf(figure);
    animation.keyframes.clear();
    animation.keyframes.push_back(pose);
    figure.play(&animation);
}

bool applyJointControl(RagDoll* figure, int control, float value, int& posedJoint) {
    const int joint = panel_control::jointOf(control);
    if (control != panel_control::kHoldPose && joint < 0)
        return false;
    if (joint >= 0)
        posedJoint = joint;
    if (figure == nullptr)
        return true;
    Keyframe pose = slidersPose(*figure);
    const int axis = panel_control::axisOf(control);
    if (axis >= 0)
        pose.targets[joint].angles[axis] = btScalar(double(value) * double(SIMD_RADS_PER_DEG));
    else if (joint >= 0)
        pose.targets[joint].motorForce = value;
    holdPose(*figure, pose);
    return true;
}

void fillJointsView(const RagDoll* figure, int posedJoint, JointsView& view) {
    view.figure = figure != nullptr;
    view.posedJoint = posedJoint;
    if (figure == nullptr)
        return;
    const Keyframe pose = slidersPose(*figure);
    // What each axis does, as the servo inspector says it.
    ServoAxis servos[JointCount][3];
    fillJoints(*figure, servos);
    for (int joint = 0; joint < JointCount; ++joint) {
        const JointRange& range = *figure->jointRanges[joint];
        JointView& shown = view.joints[joint];
        shown.force = pose.targets[joint].motorForce;
        for (int axis = 0; axis < 3; ++axis) {
            const ServoAxis& servo = servos[joint][axis];
            JointAxisView& slider = shown.axes[axis];
            slider.moves = servo.moves;
            slider.lowest = degrees(range.lower[axis]);
            slider.highest = degrees(range.upper[axis]);
            slider.angle = degrees(servo.angle);
            slider.target = degrees(pose.targets[joint].angles[axis]);
            slider.state = servo.driven   ? JointAxisView::Driven
                           : servo.locked ? JointAxisView::Locked
                                          : JointAxisView::Free;
        }
    }
}
