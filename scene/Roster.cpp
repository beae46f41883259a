// The roster of figures and which one is active.

#include "scene/RagdollStage.h"

#include <btBulletDynamicsCommon.h>

#include "ragdoll/RagDoll.h"

namespace {

// The bodies of one figure.
constexpr int kBodiesPerFigure = BodyPartCount;

}  // namespace

void RagdollStage::requestSpawn() {
    if (!spawnedSinceStep) {
        spawnedSinceStep = spawnRagdoll() != nullptr;
        return;
    }
    if (hasRoomForBodies((waitingSpawns + 1) * kBodiesPerFigure, "spawn"))
        ++waitingSpawns;
}

RagdollStage::~RagdollStage() {
    ragdolls.clear();
}

RagDoll* RagdollStage::spawnRagdoll() {
    if (!hasRoomForBodies(kBodiesPerFigure, "spawn"))
        return nullptr;
    auto* figure = new RagDoll(dynamicsWorld, kSpawnPosition, kSpawnScale);
    ragdolls.push_back(figure);
    activeRagdoll = ragdolls.size() - 1;
    return figure;
}

// The framework's reset wakes every body with the ordinary active state, from which a figure
// standing still would fall asleep after a few seconds; the figures are built never to sleep, so
// they get that state back.
void RagdollStage::resetScene() {
    GlutDemoApplication::resetScene();
    for (int i = 0; i < ragdolls.size(); ++i) {
        if (ragdolls[i] == nullptr)
            continue;
        for (btRigidBody* body : ragdolls[i]->bodies)
            body->setActivationState(DISABLE_DEACTIVATION);
    }
}

RagDoll* RagdollStage::activeFigure() const {
    if (activeRagdoll < 0 || activeRagdoll >= ragdolls.size())
        return nullptr;
    return ragdolls[activeRagdoll];
}
