/*
 * Feeds the state of a world's collision objects, byte by byte, into one running FNV-1a value. The
 * order of the calls is part of the result, so changing the order, the fields or their width makes
 * checksums in existing recordings disagree.
 */
#include "session/WorldChecksum.h"

#include <btBulletDynamicsCommon.h>

#include <cstring>

namespace {

class Fnv1a {
public:
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            // XOR comes before the multiplication, as FNV-1a requires; unsigned overflow wraps
            // modulo 2 to the 64th.
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
    void add(const btVector3& v) {
        // Three floats are copied out, which leaves out btVector3's fourth component and keeps 12
        // bytes a vector even with double-precision Bullet.
        const float components[3] = {float(v.x()), float(v.y()), float(v.z())};
        add(components, sizeof components);
    }
    std::uint64_t result() const { return value; }

private:
    std::uint64_t value = 14695981039346656037ull;
};

}  // namespace

std::uint64_t worldChecksum(const btDynamicsWorld& world) {
    Fnv1a hash;
    const int count = world.getNumCollisionObjects();
    hash.add(&count, sizeof count);
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < count; ++i) {
        const btCollisionObject* object = objects[i];
        const btTransform& transform = object->getWorldTransform();
        for (int row = 0; row < 3; ++row)
            hash.add(transform.getBasis()[row]);
        hash.add(transform.getOrigin());
        // upcast gives null for objects that are not rigid bodies, which add only their transform.
        if (const btRigidBody* body = btRigidBody::upcast(object)) {
            hash.add(body->getLinearVelocity());
            hash.add(body->getAngularVelocity());
            // The transform a frame draws, interpolated by the time the world holds over.
            if (const auto* state =
                    static_cast<const btDefaultMotionState*>(body->getMotionState())) {
                for (int row = 0; row < 3; ++row)
                    hash.add(state->m_graphicsWorldTrans.getBasis()[row]);
                hash.add(state->m_graphicsWorldTrans.getOrigin());
            }
        }
    }
    return hash.result();
}
