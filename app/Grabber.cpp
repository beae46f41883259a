// Grabbing, dragging and releasing a body with the mouse, and launching the shot boxes.

#include "app/Grabber.h"

#include <btBulletDynamicsCommon.h>

#include "app/OrbitCamera.h"

namespace {

// The grab constraint that holds a body still at one of its points, in place and orientation.
btGeneric6DofConstraint* holdInPlaceAndOrientation(btRigidBody& body, const btVector3& localPivot) {
    btTransform frameInBody;
    frameInBody.setIdentity();
    frameInBody.setOrigin(localPivot);
    // The one-body constructor ties the body to Bullet's fixed body. Frame A is then the world
    // side, taken from the body's present transform, so the hold starts with no error to correct.
    auto* constraint = new btGeneric6DofConstraint(body, frameInBody, false);
    // Equal lower and upper limits lock an axis; 0 to 0 on all six leaves no freedom.
    constraint->setLinearLowerLimit(btVector3(0, 0, 0));
    constraint->setLinearUpperLimit(btVector3(0, 0, 0));
    constraint->setAngularLowerLimit(btVector3(0, 0, 0));
    constraint->setAngularUpperLimit(btVector3(0, 0, 0));
    return constraint;
}

// Holds one point of the body, which can still turn about it. The clamp limits the impulse the
// hold may apply, so a blocked body is not pulled with unlimited force.
btTypedConstraint* holdAtPoint(btRigidBody& body, const btVector3& localPivot) {
    auto* constraint = new btPoint2PointConstraint(body, localPivot);
    constraint->m_setting.m_impulseClamp = 30.f;
    constraint->m_setting.m_tau = 0.001f;
    return constraint;
}

// Asks the constraint itself, because grabWith6Dof has already been flipped for the next grab by
// the time a drag runs.
bool heldWith6Dof(const btTypedConstraint* constraint) {
    return constraint->getConstraintType() == D6_CONSTRAINT_TYPE;
}

// The world-side point of the hold. The two kinds keep it at opposite ends: in frame A of the
// six-degree constraint, in pivot B of the point-to-point one, where the body is A.
btVector3 grabAnchor(btTypedConstraint* constraint) {
    if (heldWith6Dof(constraint)) {
        return static_cast<btGeneric6DofConstraint*>(constraint)->getFrameOffsetA().getOrigin();
    }
    return static_cast<btPoint2PointConstraint*>(constraint)->getPivotInB();
}

void moveGrabAnchor(btTypedConstraint* constraint, const btVector3& anchor) {
    if (heldWith6Dof(constraint)) {
        // Replaces the origin alone, so the body keeps the orientation it had when picked.
        static_cast<btGeneric6DofConstraint*>(constraint)->getFrameOffsetA().setOrigin(anchor);
    } else {
        static_cast<btPoint2PointConstraint*>(constraint)->setPivotB(anchor);
    }
}

}  // namespace

Grabber::~Grabber() {
    // Bodies refer to their shape by plain pointer, so the shot boxes must no longer be simulated
    // by now.
    delete shotShape;
}

void Grabber::grab(btDynamicsWorld& world, const OrbitCamera& camera, const btVector3& rayTo) {
    const btVector3 rayFrom = camera.getOrthographic() ? btVector3(rayTo.x(), rayTo.y(), -100)
                                                       : camera.getCameraPosition();
    btCollisionWorld::ClosestRayResultCallback hit(rayFrom, rayTo);
    world.rayTest(rayFrom, rayTo, hit);
    if (!hit.hasHit())
        return;
    btRigidBody* body = btRigidBody::upcast(const_cast<btCollisionObject*>(hit.m_collisionObject));
    // upcast gives null for a collision object that is not a rigid body.
    if (body == nullptr || body->isStaticObject() || body->isKinematicObject())
        return;

    grabbedBody = body;
    // A body that fell asleep would stop following the pointer; release() lifts this again.
    body->setActivationState(DISABLE_DEACTIVATION);
    const btVector3 pickPos = hit.m_hitPointWorld;
    // The hit point in the body's own coordinates: for an unrotated body at (1, 0, 0) hit at (1.5,
    // 0, 0) this is (0.5, 0, 0).
    const btVector3 localPivot = body->getCenterOfMassTransform().inverse() * pickPos;
    if (grabWith6Dof) {
        btGeneric6DofConstraint* constraint = holdInPlaceAndOrientation(*body, localPivot);
        world.addConstraint(constraint, false);
        grabConstraint = constraint;
        // Axes 0 to 2 are linear, 3 to 5 angular. The high CFM and low ERP soften the locked
        // limits, so the body trails the pointer instead of snapping to it.
        for (int axis = 0; axis < 6; ++axis) {
            constraint->setParam(BT_CONSTRAINT_STOP_CFM, 0.8f, axis);
            constraint->setParam(BT_CONSTRAINT_STOP_ERP, 0.1f, axis);
        }
    } else {
        btTypedConstraint* constraint = holdAtPoint(*body, localPivot);
        world.addConstraint(constraint, false);
        grabConstraint = constraint;
    }
    grabDistance = (pickPos - rayFrom).length();
    grabWith6Dof = !grabWith6Dof;
}

void Grabber::dragTo(const OrbitCamera& camera, int x, int y) {
    if (grabConstraint == nullptr)
        return;
    const btVector3 newRayTo = camera.rayToPixel(x, y);
    const btVector3& eye = camera.getCameraPosition();
    btVector3 anchor;
    if (camera.getOrthographic()) {
        // Keeps the anchor's z, so an orthographic drag moves in x and y alone.
        anchor = grabAnchor(grabConstraint);
        anchor.setX(newRayTo.x());
        anchor.setY(newRayTo.y());
    } else {
        // The anchor stays on a sphere of radius grabDistance around the eye, however far away the
        // ray's end lies.
        anchor = eye + (newRayTo - eye).normalized() * grabDistance;
    }
    moveGrabAnchor(grabConstraint, anchor);
}

void Grabber::release(btDynamicsWorld* world) {
    if (grabConstraint == nullptr || world == nullptr)
        return;
    // The world holds a plain pointer to the constraint, so it has to let go before the delete.
    world->removeConstraint(grabConstraint);
    delete grabConstraint;
    grabConstraint = nullptr;
    if (grabbedBody != nullptr) {
        // The forced call is needed: setActivationState does not leave DISABLE_DEACTIVATION.
        grabbedBody->forceActivationState(ACTIVE_TAG);
        grabbedBody->setDeactivationTime(0);
    }
    grabbedBody = nullptr;
}

void Grabber::setShotShape() {
    if (shotShape != nullptr)
        return;
    auto* box = new btBoxShape(btVector3(0.5f, 0.5f, 0.5f));
    box->initializePolyhedralFeatures();
    shotShape = box;
}

void Grabber::launchShot(btRigidBody& body, const btVector3& eye,
                         const btVector3& destination) const {
    body.setLinearFactor(btVector3(1, 1, 1));
    // Normalizing makes the speed independent of the distance to the destination.
    const btVector3 velocity = (destination - eye).normalized() * shotSpeed;
    body.getWorldTransform().setOrigin(eye);
    body.getWorldTransform().setRotation(btQuaternion(0, 0, 0, 1));
    body.setLinearVelocity(velocity);
    body.setAngularVelocity(btVector3(0, 0, 0));
    // At speed 40 a box covers about 0.67 in a sixtieth of a second, above this threshold, so
    // Bullet sweeps a sphere along its path and thin bodies are not skipped.
    body.setCcdMotionThreshold(0.5f);
    body.setCcdSweptSphereRadius(0.9f);
}
