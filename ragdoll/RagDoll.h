#pragma once

#include <BulletDynamics/Dynamics/btActionInterface.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

class btCollisionShape;
class btDynamicsWorld;
class btGeneric6DofConstraint;
class btRigidBody;
class Animation;

// The eleven bodies of a figure, in array and creation order.
enum BodyPart {
    Pelvis,
    Spine,
    Head,
    LeftUpperLeg,
    LeftLowerLeg,
    RightUpperLeg,
    RightLowerLeg,
    LeftUpperArm,
    LeftLowerArm,
    RightUpperArm,
    RightLowerArm,
    BodyPartCount
};

// The ten joints, in array order; animation data names joints by this index.
enum JointIndex {
    PelvisSpine,
    SpineHead,
    LeftHip,
    LeftKnee,
    RightHip,
    RightKnee,
    LeftShoulder,
    LeftElbow,
    RightShoulder,
    RightElbow,
    JointCount
};

// A joint's angular range and default motor force, as recorded when the figure was built.
struct JointRange {
    btGeneric6DofConstraint* constraint = nullptr;
    btVector3 lower{0, 0, 0};
    btVector3 upper{0, 0, 0};
    btVector3 maxMotorForce{0, 0, 0};
};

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

    RagDoll(const RagDoll&) = delete;
    RagDoll& operator=(const RagDoll&) = delete;

private:
    // Holds every joint at its rest angle on each axis, with the motors off.
    void lockInRestPose();
    btRigidBody* createBody(btScalar mass, const btTransform& startTransform,
                            btCollisionShape* shape);
};
