// DemoApplication's frame: the GL set-up, the reshape and the frame's passes, drawn by render/
// from the application's state, and the profiler overlay's lines.

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <LinearMath/btIDebugDraw.h>

#include "app/DemoApplication.h"
#include "app/ProfileLines.h"
#include "app/Profiler.h"
#include "render/FrameRenderer.h"
#include "render/ProfileOverlay.h"

FrameScene DemoApplication::frameScene() const {
    FrameScene scene;
    scene.world = dynamicsWorld;
    scene.shapeDrawer = shapeDrawer;
    scene.debugMode = debugMode;
    scene.shadowsEnabled = shadowsEnabled;
    scene.sunDirection = sunDirection;
    scene.shadowPasses = shadowPasses;
    scene.cutShadowVolumes = cutShadowVolumes;
    return scene;
}

void DemoApplication::initGraphics() {
    initGraphicsState();
}

void DemoApplication::onReshape(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    resizeFrame(width, height);
    placeCamera();
}

void DemoApplication::renderFrame() {
    initGraphics();
    placeCamera();

    if (dynamicsWorld != nullptr) {
        drawScene(frameScene());

        int x = 10;
        int y = 20;
        beginTextOverlay();
        // Until the first reshape (and at a zero height) there is no pixel space to print in.
        const bool sized = screenWidth > 0 && screenHeight > 0;
        if (!(debugMode & btIDebugDraw::DBG_NoHelpText) && sized) {
            beginOverlayProjection(screenWidth, screenHeight);
            drawProfileOverlay(x, y, 20);
            endOverlayProjection();
            placeCamera();
        }
        endTextOverlay();
    }

    placeCamera();
}

void DemoApplication::drawProfileOverlay(int& x, int& y, int lineStep) {
    // While the tree is frozen (a frame drawn without a step) its time stands still with it.
    const double timeSinceResetMs = ProfileManager::timeSinceResetMs();
    const int frames = ProfileManager::frameCountSinceReset();
    drawOverlayLines(x, y, lineStep,
                     profileOverlayLines(*profileIterator, timeSinceResetMs, frames));
}
