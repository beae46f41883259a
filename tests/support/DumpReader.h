#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include <string>
#include <vector>

// A world dump as read back by the physics library's own file loader.
struct DumpedBody {
    btVector3 position;
    btQuaternion rotation = btQuaternion::getIdentity();
    btVector3 linearVelocity{0, 0, 0};  // read from the file's body records
    float mass = 0;
    int shapeType = -1;
};

struct DumpedConstraint {
    int type = -1;   // btTypedConstraintType
    int bodyA = -1;  // indices into the dump's bodies; -1 for the world's fixed body
    int bodyB = -1;
    // Rotational limits of a six-degree-of-freedom constraint (zero for other kinds).
    btVector3 angularLower{0, 0, 0};
    btVector3 angularUpper{0, 0, 0};
};

struct LoadedDump {
    bool loaded = false;
    std::vector<DumpedBody> bodies;
    int constraints = 0;
    std::vector<DumpedConstraint> constraintRecords;
};

LoadedDump readWorldDumpFile(const std::string& path);
