// The keys that drive the active figure, and the camera that follows it.

#include "scene/RagdollStage.h"

void RagdollStage::placeCamera() {
    DemoApplication::placeCamera();
}

void RagdollStage::onSpecialKey(int key, int x, int y) {
    handleSpecialKey(key, x, y);
}

void RagdollStage::onSpecialKeyUp(int, int, int) {}

void RagdollStage::playAnimation(Animation*) {}
