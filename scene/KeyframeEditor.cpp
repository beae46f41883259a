/*
 * Turns a figure's pose into keyframes, gathers them in one edited animation and hands out copies
 * of it to play. The setters work on the values for the next keyframe or on a kept one, as
 * `selection` says: 0, or a place counted from 1. A change to the kept keyframes raises
 * `revision`, by which playable() tells whether its latest copy still matches. A save reads the
 * edited animation itself, not a copy.
 */
#include "scene/KeyframeEditor.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofConstraint.h>

#include <algorithm>
#include <ctime>

#include "animation/AnimationNames.h"
#include "ragdoll/RagDoll.h"
#include "scene/TargetPose.h"

namespace {

// The angle that `axis` of joint `range` is held at or travels to, or `now` when it is neither
// driven nor locked.
btScalar heldAngle(const JointRange& range, int axis, btScalar now) {
    const btScalar lower = range.lower[axis], upper = range.upper[axis];
    if (lower > upper)
        return now;  // a free axis: the player drives it nowhere
    const btRotationalLimitMotor& motor = *range.constraint->getRotationalLimitMotor(axis);
    // The sign of the target velocity picks the end, 0 counting as upward: with motor limits -0.2
    // and 0.7, a velocity of -1 gives -0.2.
    if (motor.m_enableMotor)
        return motor.m_targetVelocity >= 0 ? motor.m_hiLimit : motor.m_loLimit;
    if (motor.m_loLimit == motor.m_hiLimit)
        return motor.m_loLimit;
    // A joint can stand slightly outside its range: at 0.52 with an upper limit of 0.5 it is kept
    // as 0.5.
    return std::min(std::max(now, lower), upper);
}

}  // namespace

Keyframe keptPose(const RagDoll& figure, float duration, float force) {
    const JointAngles now = currentAngles(figure);
    Keyframe kept(duration);
    kept.targets.reserve(JointCount);
    for (int j = 0; j < JointCount; ++j) {
        btVector3 angles(0, 0, 0);
        for (int axis = 0; axis < 3; ++axis)
            angles[axis] = heldAngle(*figure.jointRanges[j], axis, now[j][axis]);
        kept.targets.push_back(JointTarget(j, angles, force));
    }
    return kept;
}

bool KeyframeEditor::keep(const RagDoll& figure) {
    if (animation.keyframes.size() >= kMostKeyframes)
        return false;
    animation.keyframes.push_back(keptPose(figure, duration, force));
    ++revision;
    selection = 0;
    return true;
}

void KeyframeEditor::select(int place) {
    // This bound lets the setters and getters index `selection - 1` unchecked: with 3 kept, 0 to 3
    // are accepted, -1 and 4 ignored.
    if (place >= 0 && place <= animation.keyframes.size())
        selection = place;
}

void KeyframeEditor::setDuration(float seconds) {
    // The next keyframe's values are not part of the animation yet, so `revision` stays and the
    // latest copy goes on serving.
    if (selection == 0) {
        duration = seconds;
        return;
    }
    animation.keyframes[selection - 1].duration = seconds;
    ++revision;
}

void KeyframeEditor::setForce(float newtons) {
    if (selection == 0) {
        force = newtons;
        return;
    }
    Keyframe& keyframe = animation.keyframes[selection - 1];
    for (int t = 0; t < keyframe.targets.size(); ++t)
        keyframe.targets[t].motorForce = newtons;
    ++revision;
}

float KeyframeEditor::selectedDuration() const {
    return selection == 0 ? duration : animation.keyframes[selection - 1].duration;
}

float KeyframeEditor::selectedForce() const {
    if (selection == 0)
        return force;
    const Keyframe& keyframe = animation.keyframes[selection - 1];
    // The first target speaks for all, since keptPose and setForce give every target of a keyframe
    // the same force.
    return keyframe.targets.size() > 0 ? keyframe.targets[0].motorForce : 0;
}

void KeyframeEditor::dropLast() {
    if (animation.keyframes.size() == 0)
        return;
    // Compared before the pop, while the size is still the last place: with 3 kept and 3 selected,
    // a selection left at 3 would then index past the end.
    if (selection == animation.keyframes.size())
        selection = 0;
    animation.keyframes.pop_back();
    ++revision;
}

std::string KeyframeEditor::nameBeside(const AnimationSet& inUse) {
    std::string name = "Kept";
    for (int n = 2; inUse.find(name) != nullptr; ++n)
        name = "Kept" + std::to_string(n);
    return name;
}

const Animation* KeyframeEditor::playable(const btAlignedObjectArray<RagDoll*>& figures,
                                          const AnimationSet& inUse) {
    if (animation.keyframes.size() == 0)
        return nullptr;
    // The name is renewed even for an unchanged copy, because the set in use may have gained or
    // lost a "Kept" since.
    if (latest != nullptr && latestRevision == revision) {
        nameAnimation(latest, nameBeside(inUse));
        return latest;
    }
    Animation* copy = nullptr;
    for (Animation* earlier : copies) {
        bool used = false;
        // Filling a copy overwrites its keyframes, so one that a figure still refers to is passed
        // over; an outdated `latest` may itself be refilled.
        for (int f = 0; f < figures.size() && !used; ++f)
            used = figures[f]->animation == earlier;
        if (!used) {
            copy = earlier;
            break;
        }
    }
    if (copy == nullptr) {
        copy = new Animation;
        copies.push_back(copy);
    }
    *copy = animation;
    nameAnimation(copy, nameBeside(inUse));
    latest = copy;
    latestRevision = revision;
    return copy;
}

AnimationSet KeyframeEditor::savedSet(const AnimationSet& inUse) const {
    AnimationSet saved = inUse;
    // The entry points at the editor's own animation, so the set must not outlive the editor and
    // shows later edits.
    saved.animations.push_back({nameBeside(inUse), &animation});
    return saved;
}

std::string savedAnimationsName(long long localTime, bool (*taken)(const std::string& name)) {
    const std::time_t when = std::time_t(localTime);
    std::tm parts{};
    localtime_r(&when, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    const std::string stem = std::string("joint6dof-animations-") + stamp;
    std::string name = stem + ".toml";
    for (int n = 2; taken(name); ++n)
        name = stem + "-" + std::to_string(n) + ".toml";
    return name;
}
