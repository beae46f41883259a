// Mouse picking, dragging and shooting.

#include <btBulletDynamicsCommon.h>

#include "app/DemoApplication.h"

btRigidBody* grabbedBody = nullptr;
bool grabWith6Dof = false;
float grabDistance = 0;

void DemoApplication::releaseGrab() {
    if (grabConstraint == nullptr || dynamicsWorld == nullptr) return;
    dynamicsWorld->removeConstraint(grabConstraint);
    delete grabConstraint;
    grabConstraint = nullptr;
    if (grabbedBody != nullptr) {
        grabbedBody->forceActivationState(ACTIVE_TAG);
        grabbedBody->setDeactivationTime(0);
    }
    grabbedBody = nullptr;
}

void DemoApplication::setShotShape() {}

void DemoApplication::fireBox(const btVector3&) {}

void DemoApplication::onMouseButton(int, int, int, int) {}

void DemoApplication::onMouseMotion(int, int) {}
