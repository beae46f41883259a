/*
 * Reads a dump in two passes over the same file. The first lets the importer rebuild bodies and
 * constraints and copies their values into a LoadedDump; the second parses the raw records for the
 * velocities. Bodies are matched between the passes by index and position. A file the importer
 * cannot load returns with loaded false and empty lists.
 */
#include "tests/support/DumpReader.h"

#include <BulletFileLoader/btBulletFile.h>
#include <BulletWorldImporter/btBulletWorldImporter.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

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
        entry.rotation = body->getWorldTransform().getRotation();
        // Bullet keeps the inverse mass, 0 for a body that cannot move: 0.25 gives 4, and 0 stays
        // 0 without a division.
        entry.mass = body->getInvMass() > 0 ? 1.f / body->getInvMass() : 0.f;
        entry.shapeType =
            body->getCollisionShape() ? body->getCollisionShape()->getShapeType() : -1;
        dump.bodies.push_back(entry);
    }
    // Finds a body by address among the importer's own; one it did not create, such as the shared
    // fixed body, gives -1.
    auto indexOf = [&](const btRigidBody* body) {
        for (int i = 0; i < importer.getNumRigidBodies(); ++i) {
            if (importer.getRigidBodyByIndex(i) == body)
                return i;
        }
        return -1;
    };
    dump.constraints = importer.getNumConstraints();
    for (int i = 0; i < dump.constraints; ++i) {
        btTypedConstraint* constraint = importer.getConstraintByIndex(i);
        DumpedConstraint record;
        record.type = constraint->getConstraintType();
        record.bodyA = indexOf(&constraint->getRigidBodyA());
        record.bodyB = indexOf(&constraint->getRigidBodyB());
        // The type check makes the downcast valid; other kinds keep zero limits.
        if (record.type == D6_CONSTRAINT_TYPE) {
            auto* joint = static_cast<btGeneric6DofConstraint*>(constraint);
            joint->getAngularLowerLimit(record.angularLower);
            joint->getAngularUpperLimit(record.angularUpper);
        }
        dump.constraintRecords.push_back(record);
    }
    // Frees the bodies and constraints, so everything needed from them has been copied by now.
    importer.deleteAllData();

    // The importer does not restore velocities; read them from the body records themselves.
    bParse::btBulletFile file(path.c_str());
    // The records are read below as the single-precision struct, whose layout differs from the
    // double one; for a double-precision file the velocities stay zero.
    if ((file.getFlags() & bParse::FD_OK) && !(file.getFlags() & bParse::FD_DOUBLE_PRECISION)) {
        file.parse(false);
        const int count = std::min<int>(file.m_rigidBodies.size(), int(dump.bodies.size()));
        for (int i = 0; i < count; ++i) {
            const auto* record =
                reinterpret_cast<const btRigidBodyFloatData*>(file.m_rigidBodies[i]);
            btVector3 origin, velocity;
            origin.deSerializeFloat(record->m_collisionObjectData.m_worldTransform.m_origin);
            velocity.deSerializeFloat(record->m_linearVelocity);
            // Exact equality works because both positions come from the same stored floats. If the
            // two lists do not line up at this index, the velocity stays zero.
            if (origin == dump.bodies[i].position)
                dump.bodies[i].linearVelocity = velocity;
        }
    }
    return dump;
}
