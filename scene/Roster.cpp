// The roster of figures and which one is active.

#include "scene/RagdollStage.h"

RagdollStage::~RagdollStage() {
    ragdolls.clear();
}

RagDoll* RagdollStage::spawnRagdoll() {
    return nullptr;
}

RagDoll* RagdollStage::activeFigure() const {
    if (activeRagdoll < 0 || activeRagdoll >= ragdolls.size())
        return nullptr;
    return ragdolls[activeRagdoll];
}

void RagdollStage::onKey(unsigned char key, int x, int y) {
    if (key == 'e') {
        spawnRagdoll();
        return;
    }
    DemoApplication::onKey(key, x, y);
}
