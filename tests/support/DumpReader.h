#pragma once

#include <LinearMath/btVector3.h>

#include <string>
#include <vector>

// A world dump as read back by the physics library's own file loader.
struct DumpedBody {
    btVector3 position;
    float mass = 0;
    int shapeType = -1;
};

struct LoadedDump {
    bool loaded = false;
    std::vector<DumpedBody> bodies;
    int constraints = 0;
};

LoadedDump readWorldDumpFile(const std::string& path);
