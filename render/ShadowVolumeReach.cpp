#include "render/ShadowVolumeReach.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace {

// Column-major 4 x 4 matrices in double precision.
struct Matrix4 {
    double m[16];
    double at(int row, int column) const { return m[column * 4 + row]; }
};

Matrix4 product(const float a[16], const float b[16]) {
    Matrix4 out;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += double(a[k * 4 + row]) * double(b[column * 4 + k]);
            out.m[column * 4 + row] = sum;
        }
    }
    return out;
}

// Gauss-Jordan elimination with partial pivoting; false for a singular matrix.
bool invert(const Matrix4& in, Matrix4& out) {
    double a[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            a[row][column] = in.at(row, column);
            a[row][column + 4] = row == column ? 1 : 0;
        }
    }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column]))
                pivot = row;
        }
        if (!(std::fabs(a[pivot][column]) > 1e-300))
            return false;
        std::swap(a[pivot], a[column]);
        const double scale = 1 / a[column][column];
        for (double& v : a[column])
            v *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == column)
                continue;
            const double factor = a[row][column];
            for (int k = 0; k < 8; ++k)
                a[row][k] -= factor * a[column][k];
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            out.m[column * 4 + row] = a[row][column + 4];
    }
    return true;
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
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    if (objects.size() == 0)
        return kNoShadowFloor;
    btScalar lowest = std::numeric_limits<btScalar>::infinity();
    for (int i = 0; i < objects.size(); ++i) {
        btVector3 low, high;
        objects[i]->getCollisionShape()->getAabb(drawnTransform(*objects[i]), low, high);
        lowest = std::min(lowest, low.y());
    }
    // A shape without a lower bound (a plane) leaves nothing below it to cut.
    return std::isfinite(lowest) ? lowest - 1 : kNoShadowFloor;
}

btScalar lowestNearPlaneHeight(const float projection[16], const float modelview[16]) {
    Matrix4 toWorld;
    if (!invert(product(projection, modelview), toWorld))
        return -std::numeric_limits<btScalar>::infinity();
    double lowest = std::numeric_limits<double>::infinity();
    for (int corner = 0; corner < 4; ++corner) {
        const double ndc[4] = {corner & 1 ? 1.0 : -1.0, corner & 2 ? 1.0 : -1.0, -1.0, 1.0};
        double world[4];
        for (int row = 0; row < 4; ++row) {
            world[row] = 0;
            for (int k = 0; k < 4; ++k)
                world[row] += toWorld.at(row, k) * ndc[k];
        }
        if (!(std::fabs(world[3]) > 1e-300))
            return -std::numeric_limits<btScalar>::infinity();
        lowest = std::min(lowest, world[1] / world[3]);
    }
    return btScalar(lowest);
}

ShadowFloors shadowFloorsFor(const btCollisionWorld& world, const btVector3& sunDirection,
                             btScalar lowestViewHeight) {
    ShadowFloors floors;
    if (!(sunDirection.y() < 0))
        return floors;
    const btScalar below = heightBelowEveryObject(world);
    if (!(lowestViewHeight > below))
        return floors;
    floors.belowEverything = below;

    // The lowest object, if it is a static box with the world's axes.
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    const btCollisionObject* lowest = nullptr;
    btVector3 lowestLow, lowestHigh;
    for (int i = 0; i < objects.size(); ++i) {
        btVector3 low, high;
        objects[i]->getCollisionShape()->getAabb(drawnTransform(*objects[i]), low, high);
        if (lowest == nullptr || low.y() < lowestLow.y()) {
            lowest = objects[i];
            lowestLow = low;
            lowestHigh = high;
        }
    }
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
