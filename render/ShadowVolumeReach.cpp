#include "render/ShadowVolumeReach.h"

#include <GL/glu.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace {

// The collision object whose bounds as drawn reach lowest, with those bounds; null for an empty
// world.
const btCollisionObject* lowestObject(const btCollisionWorld& world, btVector3& low,
                                      btVector3& high) {
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    const btCollisionObject* lowest = nullptr;
    for (int i = 0; i < objects.size(); ++i) {
        btVector3 objectLow, objectHigh;
        objects[i]->getCollisionShape()->getAabb(drawnTransform(*objects[i]), objectLow,
                                                 objectHigh);
        if (lowest == nullptr || objectLow.y() < low.y()) {
            lowest = objects[i];
            low = objectLow;
            high = objectHigh;
        }
    }
    return lowest;
}

// One unit below the lowest bound, or no floor: a shape without a lower bound (a plane) leaves
// nothing below it to cut.
btScalar heightBelow(const btCollisionObject* lowest, const btVector3& low) {
    return lowest != nullptr && std::isfinite(low.y()) ? low.y() - 1 : kNoShadowFloor;
}

}  // namespace

const btTransform& drawnTransform(const btCollisionObject& object) {
    const btRigidBody* body = btRigidBody::upcast(&object);
    if (body != nullptr && body->getMotionState() != nullptr)
        return static_cast<const btDefaultMotionState*>(body->getMotionState())
            ->m_graphicsWorldTrans;
    return object.getWorldTransform();
}

btScalar heightBelowEveryObject(const btCollisionWorld& world) {
    btVector3 low, high;
    const btCollisionObject* lowest = lowestObject(world, low, high);
    return heightBelow(lowest, low);
}

btScalar lowestNearPlaneHeight(const float projection[16], const float modelview[16]) {
    GLdouble model[16], project[16];
    for (int i = 0; i < 16; ++i) {
        model[i] = modelview[i];
        project[i] = projection[i];
    }
    // The near plane's corners: window depth 0 at the corners of a one-pixel viewport.
    const GLint viewport[4] = {0, 0, 1, 1};
    double lowest = std::numeric_limits<double>::infinity();
    for (int corner = 0; corner < 4; ++corner) {
        GLdouble x, y, z;
        if (gluUnProject(corner & 1, (corner & 2) >> 1, 0, model, project, viewport, &x, &y, &z) !=
                GL_TRUE ||
            !std::isfinite(y))
            return -std::numeric_limits<btScalar>::infinity();
        lowest = std::min(lowest, y);
    }
    return btScalar(lowest);
}

ShadowFloors shadowFloorsFor(const btCollisionWorld& world, const btVector3& sunDirection,
                             btScalar lowestViewHeight) {
    ShadowFloors floors;
    if (!(sunDirection.y() < 0))
        return floors;
    btVector3 lowestLow, lowestHigh;
    const btCollisionObject* lowest = lowestObject(world, lowestLow, lowestHigh);
    const btScalar below = heightBelow(lowest, lowestLow);
    if (!(lowestViewHeight > below))
        return floors;
    floors.belowEverything = below;

    // The ground: the lowest object, if it is a static box with the world's axes.
    if (lowest == nullptr || !lowest->isStaticObject() ||
        lowest->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE)
        return floors;
    const btMatrix3x3& basis = drawnTransform(*lowest).getBasis();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (std::fabs(basis[row][column] - (row == column ? 1 : 0)) > 1e-6f)
                return floors;
        }
    }
    if (!(lowestViewHeight > lowestHigh.y()))
        return floors;
    floors.hasGround = true;
    floors.groundLow = lowestLow;
    floors.groundHigh = lowestHigh;
    return floors;
}

btScalar floorFor(const ShadowFloors& floors, const btVector3& low, const btVector3& high,
                  const btVector3& sunDirection) {
    if (!floors.hasGround || !(low.y() >= floors.groundHigh.y() - 0.5f))
        return floors.belowEverything;
    // How far the object's highest point travels to the box's bottom, and where the sweep of
    // the bounds goes meanwhile.
    const btScalar travel = (high.y() - floors.groundLow.y()) / -sunDirection.y();
    const btVector3 shift = sunDirection * travel;
    for (int axis : {0, 2}) {
        const btScalar from = low[axis] + std::min(btScalar(0), shift[axis]);
        const btScalar to = high[axis] + std::max(btScalar(0), shift[axis]);
        if (!(from > floors.groundLow[axis] + 1 && to < floors.groundHigh[axis] - 1))
            return floors.belowEverything;
    }
    return floors.groundHigh.y() - 1;
}

btVector3 extrusionToFloor(const btVector3& sunDirection, btScalar top, btScalar floor) {
    if (!(sunDirection.y() < 0))
        return sunDirection;
    const btScalar share = (top - floor) / -sunDirection.y();
    // Also for an infinite or undefined share: the full direction.
    if (!(share < 1))
        return sunDirection;
    return sunDirection * std::max(share, btScalar(0));
}
