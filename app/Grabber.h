// Grabber: the mouse's hold on a body of the world, and the boxes it shoots.
#pragma once

#include <LinearMath/btVector3.h>

class btCollisionShape;
class btDynamicsWorld;
class btRigidBody;
class btTypedConstraint;
class OrbitCamera;

// Holds one dynamic body of the world at the point the mouse picked, with a temporary
// constraint whose world-side anchor follows the pointer at the distance of the pick; successive
// grabs alternate between a point-to-point and a six-degree-of-freedom constraint. It also
// launches the shot boxes, all of one shape, at shotSpeed from the eye.
class Grabber {
public:
    Grabber() = default;
    ~Grabber();

    // Casts the ray toward rayTo (from the eye, or in the orthographic projection from in front
    // of the pixel) and holds the closest body it hits, if that is neither static nor kinematic.
    void grab(btDynamicsWorld& world, const OrbitCamera& camera, const btVector3& rayTo);
    // Moves the held point to the pointer at window pixel (x, y), if a body is held.
    void dragTo(const OrbitCamera& camera, int x, int y);
    // Drops the held body, if any (a world is needed to take the constraint out of).
    void release(btDynamicsWorld* world);

    // Creates the shape of the shot boxes, if it does not exist yet.
    void setShotShape();
    // Sends a body just made with the shot shape at the eye off toward destination.
    void launchShot(btRigidBody& body, const btVector3& eye, const btVector3& destination) const;
    void changeShotSpeed(float change) { shotSpeed += change; }

    btTypedConstraint* getGrabConstraint() const { return grabConstraint; }
    btRigidBody* getGrabbedBody() const { return grabbedBody; }
    // Whether the next grab uses a six-degree-of-freedom constraint.
    bool getGrabWith6Dof() const { return grabWith6Dof; }
    float getGrabDistance() const { return grabDistance; }
    btCollisionShape* getShotShape() const { return shotShape; }
    float getShotSpeed() const { return shotSpeed; }

    Grabber(const Grabber&) = delete;
    Grabber& operator=(const Grabber&) = delete;

private:
    btTypedConstraint* grabConstraint = nullptr;
    btRigidBody* grabbedBody = nullptr;
    bool grabWith6Dof = false;
    float grabDistance = 0;
    btCollisionShape* shotShape = nullptr;
    float shotSpeed = 40.0f;
};
