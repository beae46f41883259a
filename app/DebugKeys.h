// DebugKeys: the keys that toggle the physics library's debug-draw modes, and the mode they build.
#pragma once

class btDynamicsWorld;

// The debug-draw mode of the program: a bit set of the physics library's btIDebugDraw modes,
// toggled by the ASCII keys of its table (one key per bit). The mode reaches the world's debug
// drawer only through copyDebugModeToDrawer, which the framework calls after every ASCII key; the
// frame reads it for its wireframe, its text overlay and its debug drawing.
class DebugKeys {
public:
    // A new table has no bit on, and the library's gDisableDeactivation, which follows its bit,
    // is off with it: a world built anew in the same program starts as the first one did.
    DebugKeys();

    // Toggles the bit of `key`, if the table has one, and returns whether it had. The bit of
    // btIDebugDraw::DBG_NoDeactivation also sets the library's gDisableDeactivation to match.
    bool toggle(unsigned char key);

    // Hands debugMode to the world's debug drawer, if there is a world with one.
    void copyDebugModeToDrawer(btDynamicsWorld* world) const;

    int getDebugMode() const { return debugMode; }
    void setDebugMode(int mode) { debugMode = mode; }
    void turnOn(int bits) { debugMode |= bits; }
    void turnOff(int bits) { debugMode &= ~bits; }

private:
    int debugMode = 0;
};
