#pragma once

#include <btBulletDynamicsCommon.h>

#include "app/GlutDemoApplication.h"
#include "scene/HudSnapshotFill.h"
#include "scene/RagdollStage.h"

// The real scene, set up in-process (no window).
struct SceneUnderTest {
    SceneUnderTest() { stage.setupPhysics(); }

    btDiscreteDynamicsWorld* world() const {
        return static_cast<btDiscreteDynamicsWorld*>(stage.dynamicsWorld);
    }
    btRigidBody* body(int index) const {
        return btRigidBody::upcast(world()->getCollisionObjectArray()[index]);
    }
    // One frame of the program's fixed 1/60 s step.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            stage.advanceWorld(RagdollStage::kMaxFrameMicros);
    }

    RagdollStage stage;
};

// What the overlays would show of the stage now.
inline HudSnapshot snapshotOf(const RagdollStage& stage) {
    HudSnapshot snapshot;
    fillHudSnapshot(stage, snapshot);
    return snapshot;
}
