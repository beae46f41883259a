/*
 * Gathers three axes for each joint of the active figure into one array and hands it to the
 * history as a single sample.
 */
#include "scene/AngleSampler.h"

#include <btBulletDynamicsCommon.h>

#include "ragdoll/RagDoll.h"
#include "scene/HudSnapshotFill.h"
#include "scene/RagdollStage.h"
#include "workbench/AngleHistory.h"

void AngleSampler::updateAction(btCollisionWorld*, btScalar) {
    const RagDoll* figure = stage.activeFigure();
    // The comparison also catches a change to no figure, so the old samples are cleared before the
    // return below.
    if (figure != sampled) {
        history.clear();
        sampled = figure;
    }
    if (figure == nullptr)
        return;
    AngleHistory::Sample axes[AngleHistory::kAxes];
    for (int joint = 0; joint < JointCount; ++joint) {
        for (int axis = 0; axis < 3; ++axis) {
            const btRotationalLimitMotor& motor =
                *figure->joints[joint]->getRotationalLimitMotor(axis);
            AngleHistory::Sample& sample = axes[AngleHistory::axisNumber(JointIndex(joint), axis)];
            sample.angle = motor.m_currentPosition;
            sample.target = targetOf(motor);
        }
    }
    history.add(axes);
}
