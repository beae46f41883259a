// Samples the active figure's joint axes into the workbench's history once a world substep.
#pragma once

#include <BulletDynamics/Dynamics/btActionInterface.h>

class AngleHistory;
class RagDoll;
class RagdollStage;

// One of the world's actions, added before any figure: each substep it reads, before the figures
// advance their animations, every axis's angle and target as the solver of that substep left
// them (the angle the servo inspector shows and the end of the span its motor drives it toward).
// It changes nothing in the world. A change of the active figure starts the history anew.
class AngleSampler : public btActionInterface {
public:
    AngleSampler(const RagdollStage& stage, AngleHistory& history)
        : stage(stage), history(history) {}

    void updateAction(btCollisionWorld* world, btScalar timeStep) override;
    void debugDraw(btIDebugDraw*) override {}

private:
    const RagdollStage& stage;
    AngleHistory& history;
    const RagDoll* sampled = nullptr;  // the figure of the history
};
