#include "app/DemoApplication.h"

#include <btBulletDynamicsCommon.h>

#include <cstdio>

#include "app/LibraryDefaults.h"
#include "app/Profiler.h"
#include "app/WorldDump.h"
#include "render/GL_ShapeDrawer.h"

// Statistics counter of the physics library; the other two counters that older versions also
// kept (GJK and deep-penetration checks) no longer exist.
extern int gNumClampedCcdMotions;

DemoApplication::DemoApplication() {
    stepClock.reset();
    ProfileManager::install();
    profileIterator = ProfileManager::getIterator();
    shapeDrawer = new GL_ShapeDrawer();
    shapeDrawer->setTextureEnabled(true);
    shadowsEnabled = false;
}

DemoApplication::~DemoApplication() {
    delete profileIterator;
    delete shotShape;
    delete shapeDrawer;
}

void DemoApplication::runIdleFrame() {
    if (!idle) {
        stepAndRender();
    } else {
        onDisplay();
    }
}

void DemoApplication::setViewDistance(float distance) {
    viewDistance = distance;
}

btRigidBody* DemoApplication::createRigidBody(float mass, const btTransform& startTransform,
                                              btCollisionShape* shape) {
    btVector3 localInertia(0, 0, 0);
    if (mass != 0.f)
        shape->calculateLocalInertia(mass, localInertia);
    auto* motionState = new btDefaultMotionState(startTransform);
    btRigidBody::btRigidBodyConstructionInfo info(mass, motionState, shape, localInertia);
    auto* body = new btRigidBody(info);
    useDesignBodyDefaults(*body);
    body->setContactProcessingThreshold(contactThreshold);
    dynamicsWorld->addRigidBody(body);
    return body;
}

bool DemoApplication::hasRoomForBodies(int count, const char* action) const {
    if (dynamicsWorld == nullptr)
        return false;
    const int present = dynamicsWorld->getNumCollisionObjects();
    const int capacity = kMaxBodies;
    if (present + count <= capacity)
        return true;
    std::fprintf(stderr,
                 "joint6dof: %s: the world is full (%d of %d bodies), no room for %d more\n",
                 action, present, capacity, count);
    return false;
}

void DemoApplication::resetScene() {
    releaseGrab();
    gNumClampedCcdMotions = 0;
    if (dynamicsWorld == nullptr)
        return;

    for (int i = 0; i < dynamicsWorld->getNumConstraints(); ++i) {
        dynamicsWorld->getConstraint(i)->setEnabled(true);
    }

    btCollisionObjectArray objects = dynamicsWorld->getCollisionObjectArray();
    btBroadphaseInterface* broadphase = dynamicsWorld->getBroadphase();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        btRigidBody* body = btRigidBody::upcast(object);
        if (body == nullptr)
            continue;
        if (auto* state = static_cast<btDefaultMotionState*>(body->getMotionState())) {
            state->m_graphicsWorldTrans = state->m_startWorldTrans;
            body->setCenterOfMassTransform(state->m_graphicsWorldTrans);
            body->setInterpolationWorldTransform(state->m_startWorldTrans);
            body->forceActivationState(ACTIVE_TAG);
            body->activate();
            body->setDeactivationTime(0);
        }
        if (broadphase->getOverlappingPairCache() != nullptr) {
            broadphase->getOverlappingPairCache()->cleanProxyFromPairs(
                body->getBroadphaseHandle(), dynamicsWorld->getDispatcher());
        }
        if (!body->isStaticObject()) {
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    broadphase->resetPool(dynamicsWorld->getDispatcher());
    dynamicsWorld->getConstraintSolver()->reset();
}

void DemoApplication::copyDebugModeToDrawer() {
    if (dynamicsWorld != nullptr && dynamicsWorld->getDebugDrawer() != nullptr)
        dynamicsWorld->getDebugDrawer()->setDebugMode(debugMode);
}

bool DemoApplication::dumpWorld(const char* path) const {
    if (dynamicsWorld == nullptr)
        return false;
    std::string error;
    if (writeWorldDump(dynamicsWorld, path, error))
        return true;
    std::fprintf(stderr, "joint6dof: cannot write the world dump \"%s\": %s\n", path,
                 error.c_str());
    return false;
}

void DemoApplication::onKeyUp(unsigned char, int, int) {}
void DemoApplication::onSpecialKey(int, int, int) {}
void DemoApplication::onSpecialKeyUp(int, int, int) {}
void DemoApplication::onDisplay() {}
