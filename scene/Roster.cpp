// The roster of figures and which one is active.

#include "scene/RagdollStage.h"

#include "ragdoll/RagDoll.h"

namespace {

// The bodies of one figure.
constexpr int kBodiesPerFigure = BodyPartCount;

}  // namespace

RagdollStage::~RagdollStage() {
    ragdolls.clear();
}

RagDoll* RagdollStage::spawnRagdoll() {
    if (!hasRoomForBodies(kBodiesPerFigure, "spawn"))
        return nullptr;
    auto* figure = new RagDoll(dynamicsWorld, kSpawnPosition, kSpawnScale);
    ragdolls.push_back(figure);
    activeRagdoll = ragdolls.size() - 1;
    return figure;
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
