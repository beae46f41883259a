// The figure: its bodies and joints built from the rig tables, the rest pose it is locked into,
// the hook through which the world advances its animation, and its teardown.

#include "ragdoll/RagDoll.h"

#include <btBulletDynamicsCommon.h>

#include "animation/AnimationPlayer.h"
#include "animation/BuiltinAnimations.h"
#include "physics/LibraryDefaults.h"
#include "ragdoll/RigTables.h"

namespace {

// The basis is set before the origin, but neither touches the other: the rotation turns the part
// in place and does not move its origin.
btTransform rotatedAt(const btVector3& origin, const btVector3& eulerZYX) {
    btTransform transform;
    transform.setIdentity();
    transform.getBasis().setEulerZYX(eulerZYX.x(), eulerZYX.y(), eulerZYX.z());
    transform.setOrigin(origin);
    return transform;
}

}  // namespace

// Builds in the order of dependence: shapes, bodies, joints, then the copies of the joints' limits
// that lockInRestPose reads. The world is kept as a pointer and must outlive the figure, since the
// destructor takes everything out of it again.
RagDoll::RagDoll(btDynamicsWorld* ownerWorld, const btVector3& positionOffset, btScalar scale)
    : world(ownerWorld) {
    // A capsule's height is the distance between the centres of its end spheres: at scale 1 the
    // pelvis, radius 0.15 and height 0.20, is 0.50 tall.
    for (const BodyPartRow& row : kBodyPartRows)
        shapes[row.part] = new btCapsuleShape(row.radius * scale, row.height * scale);

    btTransform offset;
    offset.setIdentity();
    offset.setOrigin(positionOffset);
    for (const BodyPartRow& row : kBodyPartRows) {
        // The scale applies to the rig's positions but not to the offset: at scale 2 and an offset
        // of 0.5 upwards, the pelvis from height 1.0 starts at 2.5.
        const btTransform local = rotatedAt(row.position * scale, row.rotation);
        bodies[row.part] = createBody(1.0f, offset * local, shapes[row.part]);
    }
    for (btRigidBody* body : bodies) {
        body->setDamping(0.05f, 0.85f);
        body->setDeactivationTime(0.8f);
        body->setSleepingThresholds(1.6f, 2.5f);
    }

    for (JointIndex index : kJointCreationOrder) {
        const JointRow& row = kJointRows[index];
        // The final true makes body A's frame the reference for the joint's linear limits.
        auto* joint = new btGeneric6DofConstraint(
            *bodies[row.bodyA], *bodies[row.bodyB], rotatedAt(row.originA * scale, row.rotationA),
            rotatedAt(row.originB * scale, row.rotationB), true);
        joint->setAngularLowerLimit(row.lower);
        joint->setAngularUpperLimit(row.upper);
        // The library's default debug-drawing size shrank from 0.3 to 0.05: keep the larger frames.
        joint->setDbgDrawSize(0.3f);
        joints[index] = joint;
        // The true turns off collisions between the two linked bodies, whose capsules may overlap
        // at the joint.
        world->addConstraint(joint, true);
    }

    for (btRigidBody* body : bodies)
        body->setActivationState(DISABLE_DEACTIVATION);
    // The pelvis only turns about the vertical, which keeps the figure upright.
    bodies[Pelvis]->setAngularFactor(btVector3(0, 1, 0));
    // Has to follow the loop that damps all bodies, which would otherwise set the pelvis's linear
    // damping back to 0.05.
    bodies[Pelvis]->setDamping(0.1f, 0.85f);
    bodies[RightLowerLeg]->setFriction(1.0f);
    bodies[LeftLowerLeg]->setFriction(1.0f);

    // The designed limits are saved now because lockInRestPose narrows the motors' own limits to a
    // single angle; afterwards only these copies hold the full range.
    for (int j = 0; j < JointCount; ++j) {
        auto* range = new JointRange;
        range->constraint = joints[j];
        for (int axis = 0; axis < 3; ++axis) {
            const btRotationalLimitMotor* motor = joints[j]->getRotationalLimitMotor(axis);
            range->lower[axis] = motor->m_loLimit;
            range->upper[axis] = motor->m_hiLimit;
            range->maxMotorForce[axis] = motor->m_maxMotorForce;
        }
        jointRanges[j] = range;
    }

    world->addAction(this);
    lockInRestPose();
    buildAnimations();
}

void RagDoll::lockInRestPose() {
    for (int j = 0; j < JointCount; ++j) {
        const JointRange& range = *jointRanges[j];
        for (int axis = 0; axis < 3; ++axis) {
            btRotationalLimitMotor* motor = joints[j]->getRotationalLimitMotor(axis);
            motor->m_enableMotor = false;
            // The rest angle is held within the saved range, and equal limits then lock the axis.
            // The left shoulder's Z rests at -81 degrees, inside -90 to 90, so both limits become
            // -81 degrees.
            btScalar angle = kJointRows[j].restAngles[axis];
            if (angle < range.lower[axis])
                angle = range.lower[axis];
            else if (angle > range.upper[axis])
                angle = range.upper[axis];
            motor->m_loLimit = angle;
            motor->m_hiLimit = angle;
            motor->m_currentPosition = angle;
        }
    }
}

// Takes the figure down against the order of building: the action first, so that the world no
// longer calls it, then the joints, which refer to the bodies, then the bodies, which refer to
// their shapes.
RagDoll::~RagDoll() {
    world->removeAction(this);
    for (int j = 0; j < JointCount; ++j) {
        delete jointRanges[j];
        jointRanges[j] = nullptr;
        world->removeConstraint(joints[j]);
        delete joints[j];
        joints[j] = nullptr;
    }
    for (int p = 0; p < BodyPartCount; ++p) {
        world->removeRigidBody(bodies[p]);
        // The body does not own its motion state, so it is freed here, while the body can still be
        // asked for it.
        delete bodies[p]->getMotionState();
        delete bodies[p];
        bodies[p] = nullptr;
        delete shapes[p];
        shapes[p] = nullptr;
    }
}

btRigidBody* RagDoll::createBody(btScalar mass, const btTransform& startTransform,
                                 btCollisionShape* shape) {
    btVector3 localInertia(0, 0, 0);
    // In Bullet a mass of 0 means a body that does not move, for which the inertia stays zero.
    if (mass != 0)
        shape->calculateLocalInertia(mass, localInertia);
    auto* motionState = new btDefaultMotionState(startTransform);
    btRigidBody::btRigidBodyConstructionInfo info(mass, motionState, shape, localInertia);
    info.m_additionalDamping = true;
    auto* body = new btRigidBody(info);
    useDesignBodyDefaults(*body);
    world->addRigidBody(body);
    return body;
}

// Runs when the world updates its actions. A true result from advanceAnimation ends the playing,
// after which this leaves the joints alone.
void RagDoll::updateAction(btCollisionWorld*, btScalar) {
    if (playing && animation != nullptr)
        playing =
            !advanceAnimation(*animation, jointRanges, keyframeIndex, keyframeSubsteps, timeScale);
}

bool RagDoll::play(const Animation* chosen) {
    // Only the pointer is kept, so the animation must exist for as long as it may be played.
    animation = chosen;
    keyframeIndex = 0;
    // startAnimation rewinds but leaves the speed as it is, so the normal speed is set here.
    timeScale = 1.0f;
    return startAnimation();
}

bool RagDoll::startAnimation() {
    if (animation == nullptr)
        return playing;
    keyframeIndex = 0;
    // beginAnimation may report the end at once; playing is then false and updateAction has
    // nothing to advance.
    playing = !beginAnimation(*animation, jointRanges, keyframeIndex, keyframeSubsteps, timeScale);
    bodies[Pelvis]->activate();
    return playing;
}
