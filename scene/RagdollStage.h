#pragma once

#include <LinearMath/btAlignedObjectArray.h>

#include "animation/StepRate.h"
#include "app/GlutDemoApplication.h"
#include "hud/Overlays.h"
#include "scene/AngleSampler.h"
#include "scene/KeyframeEditor.h"
#include "workbench/AngleHistory.h"
#include "workbench/Workbench.h"

class Animation;
class AnimationFileWatch;
class RagDoll;
struct AnimationSet;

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

    // The world's set-up and the frame (RagdollStage.cpp).
    void setupPhysics() override;
    void stepAndRender() override;
    void onDisplay() override;
    // The frame as DemoApplication draws it, then the overlays that are on (Overlays.h), unless
    // 'h' hides the text.
    void renderFrame() override;
    // With showTargetPose, the active figure's target pose (TargetPose.h) over the scene.
    void drawOverScene() override;
    // The workbench panel over the frame, while it shows (WorkbenchStage.cpp): the mouse events
    // it takes, the changes it makes and their effect on the world, and a marker over the active
    // figure's head.
    void drawWorkbench(int width, int height);
    void claimInput(InputEvent& event) override;
    bool takePanelChange(InputEvent& change) override;
    void onPanelControl(int control, float value) override;
    void drawActiveMarker();
    // The Keyframes section's controls and what it shows (KeyframesStage.cpp).
    void onKeyframesControl(int control, float value);
    void fillKeyframesView(KeyframesView& view) const;
    // Writes the animations in use and the edited one to a new file in the working folder
    // (savedAnimationsName), said on standard error and the status line; in a replay it writes
    // nothing and says so. Returns the file's name, or "" when none was written.
    std::string saveKeptAnimations();
    // The status line's notice for 5 s.
    void showNotice(const std::string& text) override;
    // A panel shown while nothing was drawn gets its ImGui context now.
    void drawingResumed() override;

    // Feeds one frame of `elapsedMicros` (clamped to substepsPerFrame / 60 s) to the world: at
    // most substepsPerFrame fixed substeps (one unless the workbench sets more), profiled as
    // "stepSimulation", followed by the world's debug drawing when frames are drawn (drawsFrames;
    // it changes nothing in the world). Returns the substeps taken.
    int advanceWorld(float elapsedMicros);
    // The seconds that a frame of `elapsedMicros` feeds to the world: at most `substeps` fixed
    // steps, and a frame that long or longer feeds exactly that many.
    static float worldSecondsOf(float elapsedMicros, int substeps = 1);
    // One frame of `elapsedMicros` of real time: scaled by the slow motion, fed to the world and
    // counted for the status line (while paused, as the single step of 's'); returns the
    // substeps taken.
    int stepFrame(float elapsedMicros);

    // The key handlers (KeyHandlers.cpp): 'e' and the framework's keys, the figure's special keys.
    void onKey(unsigned char key, int x, int y) override;
    void onSpecialKey(int key, int x, int y) override;
    void onSpecialKeyUp(int key, int x, int y) override;
    void playAnimation(const Animation* animation);
    // The camera that follows the active figure (FollowCamera.cpp).
    void placeCamera() override;

    // The roster (Roster.cpp).
    void resetScene() override;
    RagDoll* spawnRagdoll();
    // 'e': a figure at the spawn point. One is spawned a step: a press after the step's spawn
    // waits, and the next step spawns it (one a step, in the order pressed). Figures spawned in
    // the same place within one step lie inside one another, and every pair of their bodies costs
    // the world a contact; hundreds at once take gigabytes. A press for which the world has no
    // room (with the figures still waiting) is said and dropped.
    void requestSpawn();
    RagDoll* activeFigure() const;

    // The set that the keys take from now on (null: the built-in six); its animations are named
    // for the overlays by the set's names. A figure that plays an animation of the set before
    // goes on with it.
    void useAnimations(const AnimationSet* set) override;
    const AnimationSet* animationsInUse() const override { return animations; }
    // The animation that the keys start by `name` (F1 "SitDown" ... F6 "ClimbStairs"): the
    // built-in one without a file; with one, the set's, or null, said on the status line, when the
    // set has none of that name.
    const Animation* animationNamed(const char* name);
    // The set the keys and the panel choose from: the file's, or the built-in six in the order of
    // F1 to F6.
    const AnimationSet& animationChoices() const;
    // At a drawn frame: reads the animation file again when it has changed (AnimationFileWatch).
    // A file that reads takes the keys' set; one that does not keeps it, said on standard error
    // and for 5 s on the status line.
    void checkAnimationFile();

    btAlignedObjectArray<RagDoll*> ragdolls;
    int activeRagdoll = 0;
    float yawOffset = 180.0f;
    bool headacheMode = true;
    // Whether frames draw the pose that the active figure's keyframe drives it toward, as thin
    // lines of one colour over the scene; off, a frame is drawn as without it.
    bool showTargetPose = false;
    Overlays overlays;
    // The servo workbench panel, which F11 shows and hides.
    Workbench workbench;
    // The joint whose target or force the panel's controls changed last (the Joints section shows
    // it, in a replay too), or -1.
    int posedJoint = -1;
    // The animation that the panel's Keyframes section edits, and whether a replay has said
    // that it saves nothing (once).
    KeyframeEditor keyframeEditor;
    bool saidReplaySavesNothing = false;
    // What the overlays showed of the stage in the last frame that drew one (HudSnapshotFill.h).
    HudSnapshot hudSnapshot;
    // The F12 pictures whose outcome the status line has been told of.
    int picturesSeen = 0;
    // The presses of 'e' that wait for a step, and whether a figure was spawned since the last.
    int waitingSpawns = 0;
    bool spawnedSinceStep = false;
    // Whether setupPhysics prints the key help; a run without a window has no keys to press.
    bool printsKeyHelp = true;
    // The animations that the keys find by name, never freed; null for the built-in six.
    const AnimationSet* animations = nullptr;
    // The animation file to read again when it changes, or null.
    AnimationFileWatch* animationWatch = nullptr;

    // The workbench's substeps a frame (1..4) and its plot: the axis plotted (an AngleHistory
    // axis number) and the active figure's last 5 s of angles and targets, sampled each substep.
    static constexpr int kMostSubstepsPerFrame = 4;
    int substepsPerFrame = 1;
    int plottedAxis = AngleHistory::axisNumber(RightKnee, 0);
    AngleHistory angleHistory{5 * kStepsPerSecond};
    AngleSampler angleSampler{*this, angleHistory};
};
