// Mouse picking, dragging and shooting.

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "app/DemoApplication.h"
#include "app/InputCodes.h"

// The body held by the mouse, or null. releaseGrab writes to it, so it must stay alive until the
// grab ends.
btRigidBody* grabbedBody = nullptr;
// Picks the next grab's constraint. It flips after each successful grab: the first holds a point,
// the second the orientation too, the third a point again. A press that hits nothing leaves it
// alone.
bool grabWith6Dof = false;
float grabDistance = 0;

namespace {

using input::buttonBit;
using input::kLeftButton;
using input::kMiddleButton;
using input::kRightButton;

// The grab constraint that holds a body still at one of its points, in place and orientation.
btTypedConstraint* holdInPlaceAndOrientation(btRigidBody& body, const btVector3& localPivot) {
    btTransform frameInBody;
    frameInBody.setIdentity();
    frameInBody.setOrigin(localPivot);
    // The body is side B and the fixed world side A, so Bullet derives frame A from the body's
    // present pose. Equal lower and upper limits then lock all six axes there.
    auto* constraint = new btGeneric6DofConstraint(body, frameInBody, false);
    constraint->setLinearLowerLimit(btVector3(0, 0, 0));
    constraint->setLinearUpperLimit(btVector3(0, 0, 0));
    constraint->setAngularLowerLimit(btVector3(0, 0, 0));
    constraint->setAngularUpperLimit(btVector3(0, 0, 0));
    return constraint;
}

btTypedConstraint* holdAtPoint(btRigidBody& body, const btVector3& localPivot) {
    auto* constraint = new btPoint2PointConstraint(body, localPivot);
    // Caps the pull along each axis in a solver step, so a heavy body trails the mouse instead of
    // being yanked to it.
    constraint->m_setting.m_impulseClamp = 30.f;
    constraint->m_setting.m_tau = 0.001f;
    return constraint;
}

bool heldWith6Dof(const btTypedConstraint* constraint) {
    return constraint->getConstraintType() == D6_CONSTRAINT_TYPE;
}

// The held point in world space. The body is side B of the 6-dof constraint but side A of the
// point constraint, so the world's end is frame A in one and pivot B in the other.
btVector3 grabAnchor(btTypedConstraint* constraint) {
    if (heldWith6Dof(constraint)) {
        return static_cast<btGeneric6DofConstraint*>(constraint)->getFrameOffsetA().getOrigin();
    }
    return static_cast<btPoint2PointConstraint*>(constraint)->getPivotInB();
}

void moveGrabAnchor(btTypedConstraint* constraint, const btVector3& anchor) {
    if (heldWith6Dof(constraint)) {
        // Only the origin changes; frame A keeps its rotation from the grab, which holds the
        // body's orientation while it moves.
        static_cast<btGeneric6DofConstraint*>(constraint)->getFrameOffsetA().setOrigin(anchor);
    } else {
        static_cast<btPoint2PointConstraint*>(constraint)->setPivotB(anchor);
    }
}

}  // namespace

void DemoApplication::releaseGrab() {
    if (grabConstraint == nullptr || dynamicsWorld == nullptr)
        return;
    // The world keeps a plain pointer to the constraint, so it is taken out before it is deleted.
    dynamicsWorld->removeConstraint(grabConstraint);
    delete grabConstraint;
    grabConstraint = nullptr;
    if (grabbedBody != nullptr) {
        // The grab set DISABLE_DEACTIVATION, a state setActivationState does not leave, so the
        // forced call is needed to let the body sleep again.
        grabbedBody->forceActivationState(ACTIVE_TAG);
        grabbedBody->setDeactivationTime(0);
    }
    grabbedBody = nullptr;
}

void DemoApplication::setShotShape() {
    if (shotShape != nullptr)
        return;
    auto* box = new btBoxShape(btVector3(0.5f, 0.5f, 0.5f));
    box->initializePolyhedralFeatures();
    shotShape = box;
}

void DemoApplication::fireBox(const btVector3& destination) {
    if (dynamicsWorld == nullptr)
        return;
    if (!hasRoomForBodies(1, "shot"))
        return;
    setShotShape();

    btTransform start;
    start.setIdentity();
    start.setOrigin(cameraPosition);
    btRigidBody* body = createRigidBody(1.0f, start, shotShape);
    body->setLinearFactor(btVector3(1, 1, 1));

    // Normalized, so the speed is shotSpeed however far the destination is; it must differ from
    // the eye to give a direction.
    const btVector3 velocity = (destination - cameraPosition).normalized() * shotSpeed;
    body->getWorldTransform().setOrigin(cameraPosition);
    body->getWorldTransform().setRotation(btQuaternion(0, 0, 0, 1));
    body->setLinearVelocity(velocity);
    body->setAngularVelocity(btVector3(0, 0, 0));
    // Bullet sweeps the box once it moves more than 0.5 in a step, at 60 steps a second 30 units a
    // second, to keep fast shots from tunnelling. The 0.9 sphere encloses the box, whose corners
    // lie about 0.87 from its centre.
    body->setCcdMotionThreshold(0.5f);
    body->setCcdSweptSphereRadius(0.9f);
}

void DemoApplication::onMouseButton(int button, int state, int x, int y) {
    const bool pressed = state == input::kPressed;
    if (pressed) {
        // X numbers buttons up to 255; only those that fit the bit set are recorded.
        if (button >= 0 && button < 31)
            mouseButtons |= buttonBit(button);
    } else {
        mouseButtons = 0;
    }
    mouseX = x;
    mouseY = y;
    readModifiers();
    // A press with ALT or CTRL belongs to the camera. A release goes on, so a held body is let go
    // even with a modifier down.
    if ((modifierKeys & input::kMouseAltOrCtrl) && pressed)
        return;

    const btVector3 rayTo = rayToPixel(x, y);
    switch (button) {
        case kRightButton:
            if (pressed)
                fireBox(rayTo);
            break;
        case kLeftButton:
            if (!pressed) {
                releaseGrab();
                break;
            }
            if (dynamicsWorld == nullptr)
                break;
            {
                // A press while a grab is held (a lost release) drops the old one first, so
                // that no grab constraint is left behind in the world.
                releaseGrab();
                // Orthographic rays run parallel to z, so the start shares x and y with the end
                // instead of sitting at the eye.
                const btVector3 rayFrom =
                    orthographic ? btVector3(rayTo.x(), rayTo.y(), -100) : cameraPosition;
                btCollisionWorld::ClosestRayResultCallback hit(rayFrom, rayTo);
                dynamicsWorld->rayTest(rayFrom, rayTo, hit);
                if (!hit.hasHit())
                    break;
                btRigidBody* body =
                    btRigidBody::upcast(const_cast<btCollisionObject*>(hit.m_collisionObject));
                if (body == nullptr || body->isStaticObject() || body->isKinematicObject())
                    break;

                grabbedBody = body;
                body->setActivationState(DISABLE_DEACTIVATION);
                const btVector3 pickPos = hit.m_hitPointWorld;
                // The hit point in the body's own frame: with an unturned body at (2, 0, 0), a hit
                // at (2.5, 0, 0) gives (0.5, 0, 0).
                const btVector3 localPivot = body->getCenterOfMassTransform().inverse() * pickPos;
                if (grabWith6Dof) {
                    auto* constraint = holdInPlaceAndOrientation(*body, localPivot);
                    dynamicsWorld->addConstraint(constraint, false);
                    grabConstraint = constraint;
                    // Axes 0 to 2 are linear, 3 to 5 angular. The high CFM and low ERP soften the
                    // locked limits, so the body follows the anchor with some give.
                    for (int axis = 0; axis < 6; ++axis) {
                        constraint->setParam(BT_CONSTRAINT_STOP_CFM, 0.8f, axis);
                        constraint->setParam(BT_CONSTRAINT_STOP_ERP, 0.1f, axis);
                    }
                } else {
                    btTypedConstraint* constraint = holdAtPoint(*body, localPivot);
                    dynamicsWorld->addConstraint(constraint, false);
                    grabConstraint = constraint;
                }
                grabDistance = (pickPos - rayFrom).length();
                grabWith6Dof = !grabWith6Dof;
            }
            break;
        case kMiddleButton:
        default:
            break;
    }
}

void DemoApplication::onMouseMotion(int x, int y) {
    if (grabConstraint != nullptr) {
        const btVector3 newRayTo = rayToPixel(x, y);
        btVector3 anchor;
        if (orthographic) {
            anchor = grabAnchor(grabConstraint);
            anchor.setX(newRayTo.x());
            anchor.setY(newRayTo.y());
        } else {
            // Keeps the anchor on a sphere around the eye with the radius measured at the grab, so
            // the body moves sideways without coming nearer. The orthographic branch keeps the
            // anchor's z instead.
            anchor = cameraPosition + (newRayTo - cameraPosition).normalized() * grabDistance;
        }
        moveGrabAnchor(grabConstraint, anchor);
    }

    if (modifierKeys & input::kMouseAltOrCtrl) {
        const float dx = float(x - mouseX);
        const float dy = float(y - mouseY);
        if (mouseButtons & buttonBit(kMiddleButton)) {
            // One pixel's offset in world space, taken against the mouse's motion: dragging right
            // moves the target left, and the scene follows the cursor. Perspective ray points lie
            // far away, hence the smaller scale.
            const btVector3 origin = rayToPixel(0, 0);
            const btVector3 horizontal = origin - rayToPixel(1, 0);
            const btVector3 vertical = origin - rayToPixel(0, 1);
            const float scale = orthographic ? 1.f : 0.001f;
            cameraTarget += horizontal * dx * scale;
            cameraTarget += vertical * dy * scale;
        }
        const bool leftHeld = mouseButtons & buttonBit(kLeftButton);
        const bool rightHeld = mouseButtons & buttonBit(kRightButton);
        const bool wheelUpHeld = mouseButtons & buttonBit(input::kWheelUpButton);
        if (!(wheelUpHeld && leftHeld)) {
            if (leftHeld) {
                // 100 pixels turn 20 degrees. fmod keeps the sign, so azimuth 10 dragged 100
                // pixels left becomes -10, not 350; elevation 170 plus 20 wraps to 10.
                azimuth = float(std::fmod(double(azimuth) + double(dx) * 0.2, 360.0));
                elevation = float(std::fmod(double(elevation) + double(dy) * 0.2, 180.0));
            } else if (rightHeld) {
                viewDistance = float(double(viewDistance) - double(dy) * 0.02);
                if (viewDistance < 0.1f)
                    viewDistance = 0.1f;
            }
        }
    }

    mouseX = x;
    mouseY = y;
    placeCamera();
}
