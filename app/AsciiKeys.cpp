// The framework's ASCII keys.

#include <btBulletDynamicsCommon.h>

#include "app/DemoApplication.h"
#include "app/GlutSession.h"
#include "app/Profiler.h"
#include "app/WorldDump.h"
#include "render/GL_ShapeDrawer.h"

// Each key passes through the digit tests and then the switch. Letters are case-sensitive: 'c'
// toggles contact points, 'C' constraints.
void DemoApplication::onKey(unsigned char key, int x, int y) {
    // The number keys walk the profiler tree shown by the overlay.
    if (key >= '1' && key <= '9')
        profileIterator->Enter_Child(key - '1');
    if (key == '0')
        profileIterator->Enter_Parent();

    // '1' arrives here too, so it both enters child 0 and toggles DBG_EnableCCD; the other digits
    // have no case below.
    switch (key) {
        case 'q':
            glut_session::leaveMainLoop();
            break;
        case 'l':
            turnLeft();
            break;
        case 'r':
            turnRight();
            break;
        case 'f':
            tiltUp();
            break;
        case 'b':
            tiltDown();
            break;
        case 'z':
            zoomIn();
            break;
        case 'x':
            zoomOut();
            break;
        case 'o':
            orthographic = !orthographic;
            break;
        case 'i':
            idle = !idle;
            break;
        case 'g':
            shadowsEnabled = !shadowsEnabled;
            break;
        case 'u':
            shapeDrawer->setTextureEnabled(!shapeDrawer->isTextureEnabled());
            break;
        case 's':
            stepAndRender();
            break;
        case ' ':
            resetScene();
            break;
        case '.':
            // rayToPixel turns the window position x, y into a world point under that pixel, in
            // the current projection.
            fireBox(rayToPixel(x, y));
            break;
        case '+':
            shotSpeed += 10;
            break;
        case '-':
            shotSpeed -= 10;
            break;
        case '=':
            dumpWorld(kWorldDumpFile);
            break;
        case 'w':
            // Each debug flag is one bit, so XOR flips it and keeps the others: with wireframe 1
            // and contact points 8, a mode of 9 becomes 8 here and 9 again on the next press.
            debugMode ^= btIDebugDraw::DBG_DrawWireframe;
            break;
        case 'a':
            debugMode ^= btIDebugDraw::DBG_DrawAabb;
            break;
        case 'y':
            debugMode ^= btIDebugDraw::DBG_DrawFeaturesText;
            break;
        case 'c':
            debugMode ^= btIDebugDraw::DBG_DrawContactPoints;
            break;
        case 'd':
            debugMode ^= btIDebugDraw::DBG_NoDeactivation;
            // Bullet reads this global when it decides whether bodies may sleep, so it is derived
            // from the bit just toggled.
            gDisableDeactivation = (debugMode & btIDebugDraw::DBG_NoDeactivation) != 0;
            break;
        case 'h':
            // The bit is a negative: when set, it asks for no help text.
            debugMode ^= btIDebugDraw::DBG_NoHelpText;
            break;
        case 't':
            debugMode ^= btIDebugDraw::DBG_DrawText;
            break;
        case 'p':
            debugMode ^= btIDebugDraw::DBG_ProfileTimings;
            break;
        case 'm':
            debugMode ^= btIDebugDraw::DBG_EnableSatComparison;
            break;
        case 'n':
            debugMode ^= btIDebugDraw::DBG_DisableBulletLCP;
            break;
        case '1':
            debugMode ^= btIDebugDraw::DBG_EnableCCD;
            break;
        case 'C':
            debugMode ^= btIDebugDraw::DBG_DrawConstraints;
            break;
        case 'L':
            debugMode ^= btIDebugDraw::DBG_DrawConstraintLimits;
            break;
        default:
            break;
    }

    // Runs after the switch for every key, so the toggles above need no call of their own.
    copyDebugModeToDrawer();
}
