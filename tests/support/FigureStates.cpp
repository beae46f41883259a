#include "tests/support/FigureStates.h"

#include <GL/freeglut.h>
#include <btBulletDynamicsCommon.h>

#include "animation/Animation.h"
#include "app/GlutSession.h"
#include "ragdoll/RagDoll.h"
#include "scene/Heading.h"
#include "tests/support/Angles.h"

RagDoll& standingAtSpawn(SceneUnderTest& scene, int frames) {
    scene.step(frames);
    return *scene.stage.activeFigure();
}

RagDoll& standingAloneAt(SceneUnderTest& scene, float x, float z) {
    delete scene.stage.ragdolls[0];
    scene.stage.ragdolls[0] =
        new RagDoll(scene.world(), btVector3(x, 0.5f, z), RagdollStage::kSpawnScale);
    scene.step(2 * kFramesPerSecond);
    return *scene.stage.ragdolls[0];
}

RagDoll& turnedLeft(SceneUnderTest& scene, int presses, int standFrames) {
    scene.step(kFramesPerSecond);
    glut_session::setOfflineModifiers(0);
    for (int i = 0; i < presses; ++i) {
        scene.stage.onSpecialKey(GLUT_KEY_LEFT, 0, 0);
        scene.step(2);
    }
    scene.step(standFrames);
    return *scene.stage.activeFigure();
}

RagDoll& into(SceneUnderTest& scene, const Animation* animation, int frames) {
    scene.step(2 * kFramesPerSecond);
    scene.stage.playAnimation(animation);
    scene.step(frames);
    return *scene.stage.activeFigure();
}

RagDoll& spawnedWithE(SceneUnderTest& scene, int spawns, int entry) {
    scene.step(kFramesPerSecond);
    for (int i = 0; i < spawns; ++i) {
        scene.stage.onKey('e', 0, 0);
        scene.step(kFramesPerSecond / 2);
    }
    scene.step(3 * kFramesPerSecond);
    return *scene.stage.ragdolls[entry];
}

std::vector<StartingState> userStartingStates() {
    std::vector<StartingState> states;
    states.push_back({"spawn", [](SceneUnderTest& s) -> RagDoll& { return standingAtSpawn(s); }});
    states.push_back({"LEFT x8, 3 s", [](SceneUnderTest& s) -> RagDoll& {
                          return turnedLeft(s, 8, 3 * kFramesPerSecond);
                      }});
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

float headingDegrees(const RagDoll& figure) {
    return headingOf(figure.bodies[Pelvis]->getWorldTransform().getBasis()) * SIMD_DEGS_PER_RAD;
}

Outcome playFrom(SceneUnderTest& scene, RagDoll& figure, const Animation* animation, int limit) {
    for (int i = 0; i < scene.stage.ragdolls.size(); ++i)
        if (scene.stage.ragdolls[i] == &figure)
            scene.stage.activeRagdoll = i;
    const btVector3 start = figure.bodies[Pelvis]->getWorldTransform().getOrigin();
    const float startHeading = headingDegrees(figure);

    // Started the way the keys start it: an animation that is already playing goes on.
    scene.stage.playAnimation(animation);
    Outcome outcome;
    int keyframe = figure.keyframeIndex;
    while (outcome.frames < limit) {
        if (!animation->loop && !figure.playing) {
            outcome.finished = true;
            break;
        }
        scene.step();
        ++outcome.frames;
        if (figure.keyframeIndex < keyframe) {
            ++outcome.loops;
            outcome.lastLoopFrame = outcome.frames;
        }
        keyframe = figure.keyframeIndex;
    }
    outcome.keyframe = figure.keyframeIndex;
    if (outcome.finished)
        scene.step(kFramesPerSecond);

    const btVector3 end = figure.bodies[Pelvis]->getWorldTransform().getOrigin();
    outcome.pelvisHeight = end.y();
    outcome.headHeight = figure.bodies[Head]->getWorldTransform().getOrigin().y();
    outcome.headingChange = angleBetween(headingDegrees(figure), startHeading);
    outcome.distance = btVector3(end.x() - start.x(), 0, end.z() - start.z()).length();
    return outcome;
}
