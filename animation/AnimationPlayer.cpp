// The animation player: moves each joint axis by opening its limits from the joint's range limit
// to the target and driving its motor toward the target, then closes both limits on the target
// once the axis has come within angleTolerance. Progress is decided by the joints' positions.
//
// A keyframe's motors start at twice the speed that would cover the angle in the keyframe's
// duration. The library's motor is a velocity servo, and near the limit it drives toward it slows
// to at most its approach rate (the step rate times the limit's error reduction, 12/s) times the
// angle left, so that an axis whose load pushes back can settle short of its target at the speed
// its keyframe began with. An axis still travelling after the keyframe's duration therefore has
// its motor's speed raised, over one further duration, to that approach rate times the angle it
// has left: the drive of a servo that gathers its error over time. Arrival is still judged on
// the axis's angle alone.
//
// Angles, velocities and forces are stored as float; differences, quotients and products are
// formed in double precision.

#include "animation/AnimationPlayer.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofConstraint.h>

#include <algorithm>
#include <cmath>

#include "animation/StepRate.h"

namespace {

// Motor velocity = kVelocityFactor x remaining angle / scaled duration.
constexpr double kVelocityFactor = 2.0;

void lock(btRotationalLimitMotor& motor, btScalar angle) {
    motor.m_loLimit = angle;
    motor.m_hiLimit = angle;
    motor.m_currentPosition = angle;
    motor.m_enableMotor = false;
}

// While an axis travels toward its target, the limit at the other end of its span must not hold
// it: the library solves an axis outside its limits as a one-sided limit row instead of driving
// it with the motor, and gravity can keep it there. So where the axis really lies beyond that far
// end (pushed past its range limit, or still swinging outward as the span opened), the far end
// moves out to it.
//
// The real angle is read from the joint: m_currentPosition is stale when the previous keyframe
// locked the axis earlier in the same advance, for locking writes the target into it. The joint's
// transforms are worked out once per joint and call (`anglesRead`), for the axes that travel.
// Returns the axis's real angle.
btScalar keepWithinSpan(btGeneric6DofConstraint& joint, int axis, bool& anglesRead) {
    if (!anglesRead) {
        joint.calculateTransforms();
        anglesRead = true;
    }
    btRotationalLimitMotor& motor = *joint.getRotationalLimitMotor(axis);
    const btScalar actual = joint.getAngle(axis);
    if (motor.m_targetVelocity >= 0) {
        if (actual < motor.m_loLimit)
            motor.m_loLimit = actual;
    } else if (actual > motor.m_hiLimit) {
        motor.m_hiLimit = actual;
    }
    return actual;
}

// How far the keyframe's wait has raised its motors' speed: 0 within the keyframe's duration,
// growing to 1 over one further duration.
double waitingDrive(const Keyframe& keyframe, float timeScale, int substepsWaited) {
    const double duration =
        std::fabs(double(keyframe.duration) * double(timeScale)) * double(kStepsPerSecond);
    const double over = double(substepsWaited) - duration;
    return over <= 0 ? 0.0 : std::min(1.0, over / (duration + 1));
}

// Raises a travelling axis's motor speed to `drive` times the library's approach rate times the
// angle left to the limit it drives toward; never lowers it.
void driveHarder(btRotationalLimitMotor& motor, btScalar actual, double drive) {
    const bool up = motor.m_targetVelocity >= 0;
    const double end = up ? motor.m_hiLimit : motor.m_loLimit;
    const double approachRate = double(kStepsPerSecond) * double(motor.m_stopERP);
    const double least = drive * approachRate * std::fabs(end - double(actual));
    if (std::fabs(double(motor.m_targetVelocity)) < least)
        motor.m_targetVelocity = btScalar(up ? least : -least);
}

// An animation that replaces another can leave axes travelling that none of its keyframes
// lists; their far ends, widened while they travelled, go back within the joints' ranges, so that
// their limits bring them back into the range instead of holding them outside it.
void bringFarEndsWithinRange(JointRange* const jointRanges[JointCount]) {
    for (int j = 0; j < JointCount; ++j) {
        const JointRange& range = *jointRanges[j];
        for (int axis = 0; axis < 3; ++axis) {
            btRotationalLimitMotor& motor = *range.constraint->getRotationalLimitMotor(axis);
            if (!motor.m_enableMotor || range.lower[axis] > range.upper[axis])
                continue;
            motor.m_loLimit = std::max(motor.m_loLimit, range.lower[axis]);
            motor.m_hiLimit = std::min(motor.m_hiLimit, range.upper[axis]);
        }
    }
}

}  // namespace

// The animation forces are impulses per step of the fixed 1/60 s step: the solver of this
// library limits a rotational motor's impulse in one step to m_maxMotorForce divided by the step
// rate, so the force is multiplied by that rate to keep its effect. A joint's recorded default
// is already the library's own value and is written as it is.
btScalar motorForceSetting(float force) {
    return btScalar(double(force) * double(kStepsPerSecond));
}

btScalar targetAngle(const JointTarget& target, const JointRange& range, int axis) {
    const btScalar angle = target.angles[axis];
    if (angle < range.lower[axis])
        return range.lower[axis];
    if (angle > range.upper[axis])
        return range.upper[axis];
    return angle;
}

bool applyKeyframe(const Keyframe& keyframe, JointRange* const jointRanges[JointCount],
                   float timeScale) {
    const double span = std::fabs(double(keyframe.duration) * double(timeScale));
    bool reached = true;
    for (int t = 0; t < keyframe.targets.size(); ++t) {
        const JointTarget& target = keyframe.targets[t];
        const JointRange& range = *jointRanges[target.joint];
        bool targetReached = true;
        bool anglesRead = false;
        for (int axis = 0; axis < 3; ++axis) {
            btRotationalLimitMotor& motor = *range.constraint->getRotationalLimitMotor(axis);
            const btScalar lo = range.lower[axis];
            const btScalar hi = range.upper[axis];
            if (lo > hi) {  // a free axis
                motor.m_enableMotor = false;
                continue;
            }
            const btScalar angle = targetAngle(target, range, axis);
            motor.m_maxMotorForce = target.motorForce > 0 ? motorForceSetting(target.motorForce)
                                                          : range.maxMotorForce[axis];
            const double delta = double(angle) - double(motor.m_currentPosition);
            const double tolerance = angleTolerance;
            if (span == 0 || (delta >= 0 && delta < tolerance) ||
                (delta < 0 && delta > -tolerance)) {
                lock(motor, angle);
                continue;
            }
            motor.m_targetVelocity = btScalar(delta / span * kVelocityFactor);
            if (delta < 0) {
                motor.m_loLimit = angle;
                motor.m_hiLimit = hi;
            } else {
                motor.m_loLimit = lo;
                motor.m_hiLimit = angle;
            }
            motor.m_enableMotor = true;
            keepWithinSpan(*range.constraint, axis, anglesRead);
            targetReached = false;
        }
        reached = reached && targetReached;
    }
    return reached;
}

bool checkKeyframe(const Keyframe& keyframe, JointRange* const jointRanges[JointCount],
                   float timeScale, int substepsWaited) {
    const double tolerance = angleTolerance;
    const double drive = waitingDrive(keyframe, timeScale, substepsWaited);
    bool arrived = true;
    for (int t = 0; t < keyframe.targets.size(); ++t) {
        btGeneric6DofConstraint* joint = jointRanges[keyframe.targets[t].joint]->constraint;
        bool anglesRead = false;
        for (int axis = 0; axis < 3; ++axis) {
            btRotationalLimitMotor& motor = *joint->getRotationalLimitMotor(axis);
            if (!motor.m_enableMotor)
                continue;
            // One-sided: an axis that has passed its target counts as arrived.
            const bool up = motor.m_targetVelocity >= 0;
            if (up && double(motor.m_hiLimit) - double(motor.m_currentPosition) < tolerance) {
                lock(motor, motor.m_hiLimit);
                continue;
            }
            if (!up && double(motor.m_loLimit) - double(motor.m_currentPosition) > -tolerance) {
                lock(motor, motor.m_loLimit);
                continue;
            }
            arrived = false;
            const btScalar actual = keepWithinSpan(*joint, axis, anglesRead);
            if (drive > 0)
                driveHarder(motor, actual, drive);
        }
    }
    return arrived;
}

bool beginAnimation(const Animation& animation, JointRange* const jointRanges[JointCount],
                    int& keyframeIndex, int& substepsWaited, float timeScale) {
    const int count = animation.keyframes.size();
    if (count == 0)
        return true;
    keyframeIndex = 0;
    substepsWaited = 0;
    bringFarEndsWithinRange(jointRanges);
    for (;;) {
        if (!applyKeyframe(animation.keyframes[keyframeIndex], jointRanges, timeScale))
            return false;
        // The start never wraps, looping or not.
        if (keyframeIndex + 1 >= count)
            return true;
        ++keyframeIndex;
    }
}

bool advanceAnimation(const Animation& animation, JointRange* const jointRanges[JointCount],
                      int& keyframeIndex, int& substepsWaited, float timeScale) {
    const int count = animation.keyframes.size();
    if (count == 0 || keyframeIndex < 0 || keyframeIndex >= count)
        return true;
    for (int applied = 0;;) {
        if (!checkKeyframe(animation.keyframes[keyframeIndex], jointRanges, timeScale,
                           ++substepsWaited))
            return false;
        substepsWaited = 0;
        int next = keyframeIndex + 1;
        if (next >= count) {
            if (!animation.loop)
                return true;
            next = 0;
        }
        keyframeIndex = next;
        const bool reached = applyKeyframe(animation.keyframes[next], jointRanges, timeScale);
        // At most one pass through the animation per call, so that a looping animation whose
        // keyframes are all reached at once goes on at the next substep instead of spinning.
        if (++applied == count)
            return false;
        if (!reached)
            return false;
    }
}
