/*
 * Brings a scene into chosen situations and measures what an animation does from there. The
 * helpers press keys, drag, shoot or rebuild figures through the stage, step the world in between
 * and return the figure to measure. The two lists of starting states wrap these helpers in named
 * functions that run when called with a scene. playFrom then starts an animation on the figure,
 * steps until it ends or a limit is reached, and gathers the Outcome that stalled and
 * framesOrStall read. The stage holds the figures, so a returned reference lasts only as long as
 * its figure stays there.
 */
#include "tests/support/FigureStates.h"

#include <GL/freeglut.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>

#include "animation/Animation.h"
#include "app/GlutSession.h"
#include "app/Grabber.h"
#include "app/OrbitCamera.h"
#include "ragdoll/RagDoll.h"
#include "scene/Heading.h"
#include "tests/support/Angles.h"

RagDoll& standingAtSpawn(SceneUnderTest& scene, int frames) {
    scene.step(frames);
    return *scene.stage.activeFigure();
}

namespace {

// The only figure, built with its feet `lift` above the ground at (x, z), after two seconds.
RagDoll& aloneAbove(SceneUnderTest& scene, float x, float lift, float z) {
    // References to the earlier figure are dead from here on. The new one takes over its place in
    // the array, so an activeRagdoll of 0 now means the new figure.
    delete scene.stage.ragdolls[0];
    scene.stage.ragdolls[0] =
        new RagDoll(scene.world(), btVector3(x, lift + 0.5f, z), RagdollStage::kSpawnScale);
    scene.step(2 * kFramesPerSecond);
    return *scene.stage.ragdolls[0];
}

// One second standing, then `key` pressed `presses` times, a press every two frames, then
// `standFrames`.
RagDoll& pressedRepeatedly(SceneUnderTest& scene, int key, int presses, int standFrames) {
    scene.step(kFramesPerSecond);
    glut_session::setOfflineModifiers(0);
    for (int i = 0; i < presses; ++i) {
        scene.stage.onSpecialKey(key, 0, 0);
        scene.step(2);
    }
    scene.step(standFrames);
    return *scene.stage.activeFigure();
}

}  // namespace

RagDoll& standingAloneAt(SceneUnderTest& scene, float x, float z) {
    return aloneAbove(scene, x, 0, z);
}

RagDoll& turnedLeft(SceneUnderTest& scene, int presses, int standFrames) {
    return pressedRepeatedly(scene, GLUT_KEY_LEFT, presses, standFrames);
}

// Returns with the animation under way: the two seconds let the figure settle first, and frames
// says how far into the motion the next one will cut.
RagDoll& into(SceneUnderTest& scene, const Animation* animation, int frames) {
    scene.step(2 * kFramesPerSecond);
    scene.stage.playAnimation(animation);
    scene.step(frames);
    return *scene.stage.activeFigure();
}

// entry is an index into the stage's figures: 0 is the one present from the start, and 1 to spawns
// are those added by the key.
RagDoll& spawnedWithE(SceneUnderTest& scene, int spawns, int entry) {
    scene.step(kFramesPerSecond);
    for (int i = 0; i < spawns; ++i) {
        scene.stage.onKey('e', 0, 0);
        scene.step(kFramesPerSecond / 2);
    }
    scene.step(3 * kFramesPerSecond);
    return *scene.stage.ragdolls[entry];
}

// Like spawnedWithE, but with the gap left to the caller: a few frames bring the next figure in
// before the last one has had time to move away.
RagDoll& spawnedTogether(SceneUnderTest& scene, int spawns, int gapFrames, int entry) {
    scene.step(kFramesPerSecond);
    for (int i = 0; i < spawns; ++i) {
        scene.stage.onKey('e', 0, 0);
        scene.step(gapFrames);
    }
    scene.step(3 * kFramesPerSecond);
    return *scene.stage.ragdolls[entry];
}

// Found from the camera's rays at three pixels (a ray's far point is linear in the pixel).
void pixelOf(const RagdollStage& stage, const btVector3& point, int& x, int& y) {
    const OrbitCamera& camera = stage.camera();
    const btVector3 eye = camera.getCameraPosition();
    const btVector3 origin = camera.rayToPixel(0, 0) - eye;
    // The change of the ray for one pixel to the right; the next line does the same for one pixel
    // down.
    const btVector3 across = camera.rayToPixel(1, 0) - eye - origin;
    const btVector3 down = camera.rayToPixel(0, 1) - eye - origin;
    // origin + x across + y down = a (point - eye): three equations in x, y and a.
    const btVector3 toPoint = point - eye;
    // The matrix takes its elements row by row, so its columns are across, down and the reversed
    // direction to the point. With origin (-1, 1, -1), across (0.5, 0, 0), down (0, -0.5, 0) and a
    // point 10 units along -z, the solution is x 2, y 2 and a 0.1. A point level with the eye, in
    // the plane parallel to the picture, leaves the matrix without an inverse.
    const btMatrix3x3 system(across.x(), down.x(), -toPoint.x(), across.y(), down.y(), -toPoint.y(),
                             across.z(), down.z(), -toPoint.z());
    const btVector3 solved = system.inverse() * -origin;
    x = int(std::lround(solved.x()));
    y = int(std::lround(solved.y()));
}

void stepWithCamera(SceneUnderTest& scene, int frames) {
    for (int i = 0; i < frames; ++i) {
        scene.step();
        // Placed after every step, so that the pixels and rays of the next mouse event or shot
        // start from a camera that has followed the figure.
        scene.stage.placeCamera();
    }
}

RagDoll& standingInView(SceneUnderTest& scene, BodyPart part, int& x, int& y) {
    // Set before any pixel is worked out, because the rays that pixelOf uses depend on the
    // window's size.
    scene.stage.camera().setScreenSize(640, 480);
    glut_session::setOfflineModifiers(0);
    RagDoll& figure = standingAtSpawn(scene);
    scene.stage.placeCamera();
    pixelOf(scene.stage, figure.bodies[part]->getCenterOfMassPosition(), x, y);
    return figure;
}

RagDoll& draggedAndReleased(SceneUnderTest& scene, BodyPart part, bool sixDof, int dx, int dy,
                            int frames) {
    // The empty function tests false in the longer overload, which then skips its calls.
    return draggedAndReleased(scene, part, sixDof, dx, dy, frames, {});
}

RagDoll& draggedAndReleased(SceneUnderTest& scene, BodyPart part, bool sixDof, int dx, int dy,
                            int frames, const std::function<void(const RagDoll&)>& eachFrame) {
    int x = 0, y = 0;
    RagDoll& figure = standingInView(scene, part, x, y);
    // Grabs alternate between the two kinds: a grab let go at once brings the other one.
    if (scene.stage.grabber().getGrabWith6Dof() != sixDof) {
        // No step lies between press and release, so the physics gets no time to pull at the
        // figure and only the kind of the next grab changes.
        scene.stage.onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
        scene.stage.onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
    }
    scene.stage.onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    for (int frame = 1; frame <= frames; ++frame) {
        // Multiplied before dividing, as frame / frames alone would be 0 until the last frame. For
        // dy -200 over 20 frames the pointer goes up 10 pixels a frame and ends exactly at -200.
        scene.stage.onMouseMotion(x + dx * frame / frames, y + dy * frame / frames);
        stepWithCamera(scene, 1);
        if (eachFrame)
            eachFrame(figure);
    }
    scene.stage.onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, x + dx, y + dy);
    // Two seconds to fall and settle after the release; eachFrame sees these frames as well as
    // those of the drag.
    for (int frame = 0; frame < 2 * kFramesPerSecond; ++frame) {
        stepWithCamera(scene, 1);
        if (eachFrame)
            eachFrame(figure);
    }
    return figure;
}

RagDoll& shotDuring(SceneUnderTest& scene, const Animation* animation, int frames, int shots,
                    BodyPart part) {
    RagDoll& figure = standingAtSpawn(scene);
    scene.stage.playAnimation(animation);
    stepWithCamera(scene, frames);
    for (int i = 0; i < shots; ++i) {
        // The aim is read anew for each shot, since the part has moved during the frame since the
        // last one.
        scene.stage.fireBox(figure.bodies[part]->getCenterOfMassPosition());
        stepWithCamera(scene, 1);
    }
    stepWithCamera(scene, kFramesPerSecond);
    return figure;
}

RagDoll& backedWithDown(SceneUnderTest& scene, int presses, int standFrames) {
    return pressedRepeatedly(scene, GLUT_KEY_DOWN, presses, standFrames);
}

RagDoll& resetDuring(SceneUnderTest& scene, const Animation* animation, int frames) {
    RagDoll& figure = into(scene, animation, frames);
    scene.stage.onKey(' ', 0, 0);
    scene.step(2 * kFramesPerSecond);
    // The reference was taken before the space key, so this relies on the reset keeping the same
    // figure object.
    return figure;
}

RagDoll& standingOnStep(SceneUnderTest& scene, float x, int step) {
    // The near run rises toward -z from z 64, steps of 1.33 up and 1.83 deep; the top is at 12.
    constexpr float rise = 12.f / 9, depth = 44.f / 3 / 8;
    // Steps 0 to 7 are stood on in the middle of their depth, and 8 means the top. Step 4 gives z
    // 64 - 4.5 * 1.83 = 55.75 and, below, a height of 5 * 1.33 = 6.67. A step above 8 would start
    // the figure higher than the top.
    const float z = step >= 8 ? 45.f : 64.f - (float(step) + 0.5f) * depth;
    return aloneAbove(scene, x, float(step + 1) * rise, z);
}

RagDoll& standingOnBench(SceneUnderTest& scene, float x) {
    return aloneAbove(scene, x, 2.035f, 20.f);  // the seat's top, z 18.85 to 21.15
}

RagDoll& sittingOnBench(SceneUnderTest& scene, float x) {
    // Stands 0.35 before the seat's near edge at z 18.85, so that sitting down brings the pelvis
    // over the bench.
    RagDoll& figure = standingAloneAt(scene, x, 18.5f);
    playFrom(scene, figure, SitDown, 600);
    return figure;
}

RagDoll& besideAnotherFigure(SceneUnderTest& scene, int active) {
    standingAloneAt(scene, 0, 10);
    // Appended after the figure at x 0, so active 0 picks that one and 1 the newcomer, which has
    // had only half a second to stand.
    scene.stage.ragdolls.push_back(
        new RagDoll(scene.world(), btVector3(2, 0.5f, 10), RagdollStage::kSpawnScale));
    scene.stage.activeRagdoll = active;
    scene.step(kFramesPerSecond / 2);
    return *scene.stage.activeFigure();
}

RagDoll& boxAgainstShin(SceneUnderTest& scene) {
    RagDoll& figure = standingAloneAt(scene, 0, 10);
    // Fired only to have the stage make a box; its flight is cancelled below before the world
    // takes another step.
    scene.stage.fireBox(figure.bodies[Pelvis]->getCenterOfMassPosition());
    const btCollisionObjectArray& objects = scene.world()->getCollisionObjectArray();
    // The newest object stands last in the world's array, so this must come straight after the
    // shot.
    btRigidBody* box = btRigidBody::upcast(objects[objects.size() - 1]);
    btVector3 low, high;
    // Taken without any rotation or shift, so high.y is the box's half height, and a centre at
    // that height rests the box on ground at 0.
    box->getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 shin = figure.bodies[LeftLowerLeg]->getCenterOfMassPosition();
    btTransform place;
    place.setIdentity();
    place.setOrigin(btVector3(shin.x() + 1.2f, high.y(), shin.z()));
    box->setWorldTransform(place);
    // The motion state carries a pose of its own, so it is set too, to agree with the body.
    box->getMotionState()->setWorldTransform(place);
    // Without this the box would keep the speed of the shot and leave its new place at once.
    box->setLinearVelocity(btVector3(0, 0, 0));
    box->setAngularVelocity(btVector3(0, 0, 0));
    scene.step(kFramesPerSecond / 2);
    return figure;
}

// Reduces the generator's raw numbers with % because the standard fixes the sequence of mt19937
// but not how its distributions use it, so a seed gives the same starts with any library. There
// are 3 to 6 starts, each followed by 1 to 120 frames.
RagDoll& randomStarts(SceneUnderTest& scene, unsigned seed) {
    std::mt19937 draw(seed);
    scene.step(2 * kFramesPerSecond);
    const int starts = 3 + int(draw() % 4);
    for (int i = 0; i < starts; ++i) {
        scene.stage.playAnimation(*kBuiltinAnimations[draw() % kAnimationCount].animation);
        scene.step(1 + int(draw() % 120));
    }
    return *scene.stage.activeFigure();
}

// A looping animation has no end to reach, so it counts as stalled when one keyframe lasted
// loopingLimit frames or more; the others count as stalled when they did not finish.
bool stalled(const Outcome& outcome, const Animation* animation, int loopingLimit) {
    if (animation->loop)
        return outcome.longestKeyframe >= loopingLimit;
    return !outcome.finished;
}

std::vector<StartingState> userStartingStates() {
    std::vector<StartingState> states;
    // The return type is spelled out in these lambdas because a deduced one would drop the
    // reference and return a copy of the figure.
    states.push_back({"spawn", [](SceneUnderTest& s) -> RagDoll& { return standingAtSpawn(s); }});
    states.push_back({"LEFT x8, 3 s", [](SceneUnderTest& s) -> RagDoll& {
                          return turnedLeft(s, 8, 3 * kFramesPerSecond);
                      }});
    // Captured by value, since the functions are called after the loop variable is gone.
    for (int frames : {10, 25, 45, 70, 110})
        states.push_back(
            {"Walk +" + std::to_string(frames),
             [frames](SceneUnderTest& s) -> RagDoll& { return into(s, Walk, frames); }});
    for (int seconds : {1, 5})
        states.push_back(
            {"Jump +" + std::to_string(seconds) + " s", [seconds](SceneUnderTest& s) -> RagDoll& {
                 return into(s, Jump, seconds * kFramesPerSecond);
             }});
    for (int frames : {20, 50, 90})
        states.push_back(
            {"ClimbStairs +" + std::to_string(frames),
             [frames](SceneUnderTest& s) -> RagDoll& { return into(s, ClimbStairs, frames); }});
    for (int frames : {4, 8, 12, 16})
        states.push_back(
            {"SitDown +" + std::to_string(frames),
             [frames](SceneUnderTest& s) -> RagDoll& { return into(s, SitDown, frames); }});
    // The first figure and five spawned ones, piled up at the spawn point.
    for (int entry = 1; entry <= 5; ++entry)
        states.push_back(
            {"'e' x5, figure " + std::to_string(entry),
             [entry](SceneUnderTest& s) -> RagDoll& { return spawnedWithE(s, 5, entry); }});
    return states;
}

// Holds the addresses of the slots, not the animations in them, so an entry plays whatever its
// slot holds at the time of use.
const NamedAnimation kBuiltinAnimations[kAnimationCount] = {
    {"SitDown", &SitDown}, {"StandUp", &StandUp}, {"Jump", &Jump},
    {"Gym", &Gym},         {"Walk", &Walk},       {"ClimbStairs", &ClimbStairs}};

std::vector<StartingState> disturbedStartingStates() {
    std::vector<StartingState> states;
    auto add = [&states](std::string name, std::function<RagDoll&(SceneUnderTest&)> reach) {
        states.push_back({std::move(name), std::move(reach)});
    };
    add("Head dragged up 200 px, 6dof", [](SceneUnderTest& s) -> RagDoll& {
        // Window rows count downward, so -200 drags up, here over 20 frames.
        return draggedAndReleased(s, Head, true, 0, -200, 20);
    });
    add("Pelvis dragged up 200 px", [](SceneUnderTest& s) -> RagDoll& {
        return draggedAndReleased(s, Pelvis, false, 0, -200, 20);
    });
    add("shot at the head 5 frames into ClimbStairs",
        [](SceneUnderTest& s) -> RagDoll& { return shotDuring(s, ClimbStairs, 5, 3, Head); });
    add("shot at the pelvis 5 frames into Gym",
        [](SceneUnderTest& s) -> RagDoll& { return shotDuring(s, Gym, 5, 3, Pelvis); });
    add("space 90 frames into SitDown",
        [](SceneUnderTest& s) -> RagDoll& { return resetDuring(s, SitDown, 90); });
    add("Gym +55", [](SceneUnderTest& s) -> RagDoll& { return into(s, Gym, 55); });
    add("'e' x5 3 frames apart, figure 5",
        [](SceneUnderTest& s) -> RagDoll& { return spawnedTogether(s, 5, 3, 5); });
    add("on stair step 4 at x 12",
        [](SceneUnderTest& s) -> RagDoll& { return standingOnStep(s, 12, 4); });
    add("standing on the bench at x -17",
        [](SceneUnderTest& s) -> RagDoll& { return standingOnBench(s, -17); });
    for (unsigned seed : {19u, 144u})
        add("random starts, seed " + std::to_string(seed),
            [seed](SceneUnderTest& s) -> RagDoll& { return randomStarts(s, seed); });
    return states;
}

std::vector<int> indicesOf(size_t n) {
    std::vector<int> indices;
    for (size_t i = 0; i < n; ++i)
        indices.push_back(int(i));
    return indices;
}

std::string testNameOf(const std::string& stateName) {
    std::string name;
    // isalnum is undefined for negative values, which a plain char can have, hence the cast. Every
    // other character becomes an underscore: "Walk +10" turns into "Walk__10".
    for (char c : stateName)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

float headingDegrees(const RagDoll& figure) {
    return headingOf(figure.bodies[Pelvis]->getWorldTransform().getBasis()) * SIMD_DEGS_PER_RAD;
}

std::string framesOrStall(const Outcome& outcome) {
    if (!outcome.finished)
        return "stall@" + std::to_string(outcome.keyframe);
    return std::to_string(outcome.frames);
}

Outcome playFrom(SceneUnderTest& scene, RagDoll& figure, const Animation* animation, int limit) {
    // playAnimation works on the active figure, so the one to measure is made active first.
    for (int i = 0; i < scene.stage.ragdolls.size(); ++i)
        if (scene.stage.ragdolls[i] == &figure)
            scene.stage.activeRagdoll = i;
    const btVector3 start = figure.bodies[Pelvis]->getWorldTransform().getOrigin();
    const float startHeading = headingDegrees(figure);

    // Started the way the keys start it: an animation that is already playing goes on.
    scene.stage.playAnimation(animation);
    Outcome outcome;
    // Read after the start, so a jump back to the first keyframe caused by starting is not taken
    // for a loop.
    int keyframe = figure.keyframeIndex;
    int inKeyframe = 0;
    while (outcome.frames < limit) {
        // Asked before each step, so an animation that is not playing at all finishes with 0
        // frames, and one must end in fewer than limit frames to count as finished.
        if (!animation->loop && !figure.playing) {
            outcome.finished = true;
            break;
        }
        scene.step();
        ++outcome.frames;
        // The index only falls when the animation starts over, for example from 3 to 0.
        if (figure.keyframeIndex < keyframe) {
            ++outcome.loops;
            outcome.lastLoopFrame = outcome.frames;
        }
        // Counts the steps that left the keyframe unchanged, so one that is left on the tenth step
        // has counted 9.
        inKeyframe = figure.keyframeIndex == keyframe ? inKeyframe + 1 : 0;
        outcome.longestKeyframe = std::max(outcome.longestKeyframe, inKeyframe);
        keyframe = figure.keyframeIndex;
        for (int j = 0; j < JointCount; ++j)
            for (int axis = 0; axis < 3; ++axis) {
                // Radians about this axis; the largest size in either direction is kept, over the
                // three axes together.
                const float angle =
                    figure.joints[j]->getRotationalLimitMotor(axis)->m_currentPosition;
                outcome.peakDegrees[j] =
                    std::max(outcome.peakDegrees[j], std::fabs(angle) * SIMD_DEGS_PER_RAD);
            }
    }
    // Noted before the extra second below, so that it names the keyframe where the animation ended
    // or stuck.
    outcome.keyframe = figure.keyframeIndex;
    if (outcome.finished)
        scene.step(kFramesPerSecond);

    const btVector3 end = figure.bodies[Pelvis]->getWorldTransform().getOrigin();
    outcome.pelvisHeight = end.y();
    outcome.headHeight = figure.bodies[Head]->getWorldTransform().getOrigin().y();
    // angleBetween takes the short way round: from 170 to -170 degrees is a turn of 20, not -340.
    outcome.headingChange = angleBetween(headingDegrees(figure), startHeading);
    outcome.distance = btVector3(end.x() - start.x(), 0, end.z() - start.z()).length();
    return outcome;
}
