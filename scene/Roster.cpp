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

// The world goes with the stage (a jump back builds a new one): the figures, then every other
// constraint and body with its motion state, then the world and its parts. The shapes stay: the
// shots share the grabber's, which it frees itself.
RagdollStage::~RagdollStage() {
    releaseGrab();
    for (int i = 0; i < ragdolls.size(); ++i)
        delete ragdolls[i];
    ragdolls.clear();
    if (dynamicsWorld == nullptr)
        return;
    for (int i = dynamicsWorld->getNumConstraints() - 1; i >= 0; --i) {
        btTypedConstraint* constraint = dynamicsWorld->getConstraint(i);
        dynamicsWorld->removeConstraint(constraint);
        delete constraint;
    }
    btCollisionObjectArray& objects = dynamicsWorld->getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) {
        btCollisionObject* object = objects[i];
        if (btRigidBody* body = btRigidBody::upcast(object))
            delete body->getMotionState();
        dynamicsWorld->removeCollisionObject(object);
        delete object;
    }
    btConstraintSolver* solver = dynamicsWorld->getConstraintSolver();
    btBroadphaseInterface* broadphase = dynamicsWorld->getBroadphase();
    auto* dispatcher = static_cast<btCollisionDispatcher*>(dynamicsWorld->getDispatcher());
    btCollisionConfiguration* configuration = dispatcher->getCollisionConfiguration();
    delete dynamicsWorld;
    dynamicsWorld = nullptr;
    delete solver;
    delete broadphase;
    delete dispatcher;
    delete configuration;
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
