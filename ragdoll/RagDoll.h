#pragma once

#include <BulletDynamics/Dynamics/btActionInterface.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "rig/RigTypes.h"

class btCollisionShape;
class btDynamicsWorld;
class btGeneric6DofConstraint;
class btRigidBody;
class Animation;

// One humanoid figure: eleven capsules joined by ten servo joints, animated by moving the
// joints' angular limits and motors.
class RagDoll : public btActionInterface {
public:
    RagDoll(btDynamicsWorld* ownerWorld, const btVector3& positionOffset, btScalar scale);
    ~RagDoll() override;

    void updateAction(btCollisionWorld* collisionWorld, btScalar deltaTimeStep) override;
    void debugDraw(btIDebugDraw*) override {}

    // The animation being played, or null when none is.
    const Animation* activeAnimation() const { return playing ? animation : nullptr; }

    // Plays `animation` from its first keyframe at the normal speed, replacing whatever plays;
    // returns whether it is now playing (false when every keyframe was reached at once).
    bool play(const Animation* animation);

    // Starts `animation` from its first keyframe; returns whether it is now playing.
    bool startAnimation();

    btDynamicsWorld* world = nullptr;
    btCollisionShape* shapes[BodyPartCount] = {};
    btRigidBody* bodies[BodyPartCount] = {};
    btGeneric6DofConstraint* joints[JointCount] = {};
    JointRange* jointRanges[JointCount] = {};
    const Animation* animation = nullptr;
    int keyframeIndex = -1;
    float timeScale = 1.0f;
    bool playing = false;
    // Substeps that the current keyframe has waited so far: 0 on the substep that applies it.
    int keyframeSubsteps = 0;

    RagDoll(const RagDoll&) = delete;
    RagDoll& operator=(const RagDoll&) = delete;

private:
    // Holds every joint at its rest angle on each axis, with the motors off.
    void lockInRestPose();
    btRigidBody* createBody(btScalar mass, const btTransform& startTransform,
                            btCollisionShape* shape);
};
