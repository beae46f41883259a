#pragma once

#include <LinearMath/btAlignedObjectArray.h>

#include "animation/StepRate.h"
#include "app/GlutDemoApplication.h"
#include "scene/Overlays.h"

class Animation;
class RagDoll;

// The application: the world with its ground, stairs and bench, the roster of figures and the
// keys and camera that follow the active figure.
class RagdollStage : public GlutDemoApplication {
public:
    // Where every figure is spawned, and its size.
    static const btVector3 kSpawnPosition;
    static constexpr float kSpawnScale = 5.0f;
    // The world's fixed step, in seconds, and the longest frame fed to it, in microseconds.
    static constexpr float kFixedStep = 1.f / kStepsPerSecond;
    static constexpr float kMaxFrameMicros = 1000000.f / kStepsPerSecond;

    RagdollStage() = default;
    ~RagdollStage() override;

    void setupPhysics() override;
    void placeCamera() override;
    void resetScene() override;
    void stepAndRender() override;
    void onKey(unsigned char key, int x, int y) override;
    void onSpecialKey(int key, int x, int y) override;
    void onSpecialKeyUp(int key, int x, int y) override;
    void onDisplay() override;
    // The frame as DemoApplication draws it, then the overlays that are on (Overlays.h), unless
    // 'h' hides the text.
    void renderFrame() override;

    // Feeds one frame of `elapsedMicros` (clamped to 1/60 s) to the world: at most one fixed
    // substep, profiled as "stepSimulation", followed by the world's debug drawing when frames are
    // drawn (drawsFrames; it changes nothing in the world). Returns the substeps taken (0 or 1).
    int advanceWorld(float elapsedMicros);
    // One frame of `elapsedMicros` of real time: scaled by the slow motion, fed to the world and
    // counted for the status line; returns the substeps taken.
    int stepFrame(float elapsedMicros);

    RagDoll* spawnRagdoll();
    RagDoll* activeFigure() const;
    void playAnimation(const Animation* animation);

    btAlignedObjectArray<RagDoll*> ragdolls;
    int activeRagdoll = 0;
    float yawOffset = 180.0f;
    bool headacheMode = true;
    Overlays overlays;
};
