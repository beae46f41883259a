// The debug-draw keys as a table, and the mode they toggle.

#include "app/DebugKeys.h"

#include <btBulletDynamicsCommon.h>

namespace {

struct KeyBit {
    unsigned char key;
    int bit;
};

// The debug-draw mode bit that each key toggles ('1' also walks the profiler tree).
constexpr KeyBit kKeyBits[] = {
    {'w', btIDebugDraw::DBG_DrawWireframe},
    {'a', btIDebugDraw::DBG_DrawAabb},
    {'y', btIDebugDraw::DBG_DrawFeaturesText},
    {'c', btIDebugDraw::DBG_DrawContactPoints},
    {'d', btIDebugDraw::DBG_NoDeactivation},
    {'h', btIDebugDraw::DBG_NoHelpText},
    {'t', btIDebugDraw::DBG_DrawText},
    {'p', btIDebugDraw::DBG_ProfileTimings},
    {'m', btIDebugDraw::DBG_EnableSatComparison},
    {'n', btIDebugDraw::DBG_DisableBulletLCP},
    {'1', btIDebugDraw::DBG_EnableCCD},
    {'C', btIDebugDraw::DBG_DrawConstraints},
    {'L', btIDebugDraw::DBG_DrawConstraintLimits},
};

}  // namespace

DebugKeys::DebugKeys() {
    gDisableDeactivation = false;
}

bool DebugKeys::toggle(unsigned char key) {
    for (const KeyBit& entry : kKeyBits) {
        if (entry.key != key)
            continue;
        // XOR flips this one bit and leaves the others alone: with wireframe (1) on, 'a' (2) makes
        // the mode 3, and a second 'a' brings it back to 1.
        debugMode ^= entry.bit;
        // This must follow the flip, because the library's global is read from the new mode. The
        // bit operations in the header (setDebugMode, turnOn, turnOff) change debugMode alone and
        // leave the global as it is.
        if (entry.bit == btIDebugDraw::DBG_NoDeactivation)
            gDisableDeactivation = (debugMode & btIDebugDraw::DBG_NoDeactivation) != 0;
        return true;
    }
    // Reached for a key without an entry; neither the mode nor the library's global has changed.
    return false;
}

void DebugKeys::copyDebugModeToDrawer(btDynamicsWorld* world) const {
    if (world != nullptr && world->getDebugDrawer() != nullptr)
        world->getDebugDrawer()->setDebugMode(debugMode);
}
