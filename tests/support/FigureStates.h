#pragma once

// The states a user brings a figure into in the first minute (turned, walking, jumping, climbing,
// sitting, in a pile of spawned figures), and what one animation does when it is started from
// such a state.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ragdoll/RagDoll.h"
#include "tests/support/SceneFixture.h"

class Animation;

constexpr int kFramesPerSecond = 60;

// The six built-in animations with their names, in the order of the keys F1 to F6.
struct NamedAnimation {
    const char* name;
    const Animation* const* animation;
};
constexpr int kAnimationCount = 6;
extern const NamedAnimation kBuiltinAnimations[kAnimationCount];

struct StartingState {
    std::string name;
    // Brings a freshly set-up scene into the state and returns the figure to start from there,
    // the active one.
    std::function<RagDoll&(SceneUnderTest&)> reach;
};

// Standing after the landing; after LEFT x8 and 3 s; during Walk at several phases; 1 s and 5 s
// after F3; during ClimbStairs; during SitDown (it takes 20 frames); each of five figures spawned
// with 'e'.
std::vector<StartingState> userStartingStates();

// The indices 0 to n-1 of a table of `n` states, and a state's name as a test name can carry it
// (every character but letters and digits replaced by '_').
std::vector<int> indicesOf(size_t n);
std::string testNameOf(const std::string& stateName);

// States that leave joints far from their keyframes' targets or outside their ranges: a figure
// dragged by the mouse and let go, shot during an animation, reset during SitDown, spawned into
// a pile, standing on a stair step and on the bench, and random sequences of animation starts.
std::vector<StartingState> disturbedStartingStates();

// The window pixel nearest the ray through `point` (the stage's camera, as last placed).
void pixelOf(const RagdollStage& stage, const btVector3& point, int& x, int& y);
// The figure at the spawn point, standing, seen in a 640 x 480 window through the placed camera,
// no modifier held; (x, y) is the pixel of its `part`.
RagDoll& standingInView(SceneUnderTest& scene, BodyPart part, int& x, int& y);
// `frames` frames of the fixed step, the camera placed after each (as the program does).
void stepWithCamera(SceneUnderTest& scene, int frames);

// The figure at the spawn point after it has stood there for `frames`.
RagDoll& standingAtSpawn(SceneUnderTest& scene, int frames = 2 * kFramesPerSecond);
// The only figure, built at (x, z) on the ground in place of the first one, after it has stood
// there for two seconds.
RagDoll& standingAloneAt(SceneUnderTest& scene, float x, float z);
// LEFT pressed `presses` times, a press every two frames, then `standFrames` standing.
RagDoll& turnedLeft(SceneUnderTest& scene, int presses, int standFrames);
// The stage's key started `animation` `frames` ago on the standing figure.
RagDoll& into(SceneUnderTest& scene, const Animation* animation, int frames);
// 'e' pressed `spawns` times, half a second apart, then 3 s; the figure of roster entry `entry`.
RagDoll& spawnedWithE(SceneUnderTest& scene, int spawns, int entry);
// 'e' pressed `spawns` times, `gapFrames` apart (0: all in one frame, inside each other), then
// 3 s; the figure of roster entry `entry`.
RagDoll& spawnedTogether(SceneUnderTest& scene, int spawns, int gapFrames, int entry);
// The standing figure's `part` grabbed with the left button at its pixel (a point grab, or a
// six-degree-of-freedom one), dragged by (dx, dy) pixels over `frames`, let go, then 2 s.
RagDoll& draggedAndReleased(SceneUnderTest& scene, BodyPart part, bool sixDof, int dx, int dy,
                            int frames);
// The same, calling `eachFrame` after the step of every frame, held and after.
RagDoll& draggedAndReleased(SceneUnderTest& scene, BodyPart part, bool sixDof, int dx, int dy,
                            int frames, const std::function<void(const RagDoll&)>& eachFrame);
// `animation` started on the standing figure; `frames` later `shots` boxes are fired at its
// `part`, a frame apart, then 1 s.
RagDoll& shotDuring(SceneUnderTest& scene, const Animation* animation, int frames, int shots,
                    BodyPart part);
// DOWN pressed `presses` times, a press every two frames, then `standFrames`.
RagDoll& backedWithDown(SceneUnderTest& scene, int presses, int standFrames);
// `animation` started on the standing figure, space (reset) pressed `frames` later, then 2 s.
RagDoll& resetDuring(SceneUnderTest& scene, const Animation* animation, int frames);
// The only figure, standing for two seconds on the stair step `step` (0, the lowest, to 8, the
// top) at x, facing up the near run.
RagDoll& standingOnStep(SceneUnderTest& scene, float x, int step);
// The only figure, standing for two seconds on the bench's seat at x.
RagDoll& standingOnBench(SceneUnderTest& scene, float x);
// The only figure, sat down on the bench at x from in front of it, 1 s after SitDown ended.
RagDoll& sittingOnBench(SceneUnderTest& scene, float x);
// Two figures on the ground, the first alone at (0, 10) for two seconds, then a second built
// beside it at (2, 10), and half a second together; the figure of roster entry `active` is the
// active one and is returned.
RagDoll& besideAnotherFigure(SceneUnderTest& scene, int active);
// The only figure at (0, 10) after two seconds, a box shot and laid on the ground against its
// left shin, then half a second.
RagDoll& boxAgainstShin(SceneUnderTest& scene);
// Three to six animation starts through the stage, with gaps of 1 to 120 frames, drawn from
// `seed`; the state right after the last gap.
RagDoll& randomStarts(SceneUnderTest& scene, unsigned seed);

struct Outcome {
    int frames = 0;         // frames until a non-looping animation ended, or the limit
    bool finished = false;  // a non-looping animation ended within the limit
    int keyframe = 0;       // the keyframe it ended on or was left in
    int loops = 0;          // times a looping animation came back to its first keyframe
    int lastLoopFrame = -1;
    // One second after the end (or at the limit for a looping animation or a stall):
    float pelvisHeight = 0;
    float headHeight = 0;
    float headingChange = 0;  // degrees the pelvis turned since the start, in (-180, 180]
    float distance = 0;       // horizontal distance the pelvis moved since the start
    int longestKeyframe = 0;  // the most frames spent in one keyframe
    // Per joint, the largest angle on any of its axes over the run, degrees, as the solver last
    // measured it.
    std::array<float, JointCount> peakDegrees{};
};

// The frames a non-looping animation took, or "stall@k" when it was left in keyframe k.
std::string framesOrStall(const Outcome& outcome);

// A non-looping animation that did not end, or a looping one that spent `loopingLimit` frames in
// one keyframe.
bool stalled(const Outcome& outcome, const Animation* animation, int loopingLimit = 600);

// Starts `animation` on `figure` the way the stage's keys do (making it the active figure) and
// steps until it ends, at most `limit` frames (a looping animation: exactly `limit` frames).
Outcome playFrom(SceneUnderTest& scene, RagDoll& figure, const Animation* animation, int limit);

// The heading of the figure's pelvis in degrees.
float headingDegrees(const RagDoll& figure);
