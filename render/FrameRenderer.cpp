// The GL state and the passes of one frame.

#include <GL/gl.h>

#include "app/DemoApplication.h"

void DemoApplication::initGraphics() { glClearColor(0.7f, 0.7f, 0.7f, 0.f); }

void DemoApplication::onReshape(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    glViewport(0, 0, width, height);
    placeCamera();
}

void DemoApplication::renderFrame() {
    initGraphics();
    placeCamera();
    placeCamera();
}

void DemoApplication::drawScenePass(int) {}

void DemoApplication::beginOverlayProjection() {}
