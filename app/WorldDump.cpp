#include "app/WorldDump.h"

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <LinearMath/btSerializer.h>

#include <memory>

#include "session/FileReplacement.h"

bool writeWorldDump(btDynamicsWorld* world, const std::string& path, std::string& error) {
    if (world == nullptr) {
        error = "there is no world";
        return false;
    }
    // A total size of 0 lets the serializer grow with the world instead of overrunning a fixed
    // buffer.
    auto serializer = std::make_unique<btDefaultSerializer>(0);
    world->serialize(serializer.get());
    return replaceFileWith(path, serializer->getBufferPointer(),
                           size_t(serializer->getCurrentBufferSize()), error);
}
