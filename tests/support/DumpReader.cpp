#include "tests/support/DumpReader.h"

#include <BulletWorldImporter/btBulletWorldImporter.h>
#include <btBulletDynamicsCommon.h>

LoadedDump readWorldDumpFile(const std::string& path) {
    LoadedDump dump;
    btBulletWorldImporter importer(nullptr);
    importer.setVerboseMode(0);
    if (!importer.loadFile(path.c_str()))
        return dump;
    dump.loaded = true;
    for (int i = 0; i < importer.getNumRigidBodies(); ++i) {
        auto* body = btRigidBody::upcast(importer.getRigidBodyByIndex(i));
        if (body == nullptr)
            continue;
        DumpedBody entry;
        entry.position = body->getWorldTransform().getOrigin();
        entry.mass = body->getInvMass() > 0 ? 1.f / body->getInvMass() : 0.f;
        entry.shapeType =
            body->getCollisionShape() ? body->getCollisionShape()->getShapeType() : -1;
        dump.bodies.push_back(entry);
    }
    dump.constraints = importer.getNumConstraints();
    importer.deleteAllData();
    return dump;
}
