// The world's set-up and the frame step.

#include "scene/RagdollStage.h"

#include <GL/gl.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "app/Profiler.h"
#include "physics/LibraryDefaults.h"
#include "render/GLDebugDrawer.h"
#include "render/GL_ShapeDrawer.h"
#include "render/TextPanel.h"
#include "scene/Environment.h"
#include "scene/HudSnapshotFill.h"
#include "scene/KeyHelp.h"
#include "scene/TargetPose.h"

const btVector3 RagdollStage::kSpawnPosition(0, 10, 10);

namespace {

// The profiler's zone of the world's step.
constexpr const char* kStepZone = "stepSimulation";

// The target pose's lines, in a colour that nothing else in the scene has.
const btVector3 kTargetPoseColour(1, 0.5f, 0);

btTransform placedAt(const btVector3& origin) {
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin(origin);
    return transform;
}

}  // namespace

void RagdollStage::setupPhysics() {
    shapeDrawer->setTextureEnabled(true);
    shadowsEnabled = true;

    btDefaultCollisionConstructionInfo info;
    info.m_persistentManifoldPool = nullptr;
    info.m_collisionAlgorithmPool = nullptr;
    info.m_defaultMaxPersistentManifoldPoolSize = 4096;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
    info.m_customCollisionAlgorithmMaxElementSize = 0;
    info.m_useEpaPenetrationAlgorithm = 1;
    auto* configuration = new btDefaultCollisionConfiguration(info);
    auto* dispatcher = new btCollisionDispatcher(configuration);
    auto* broadphase = new btAxisSweep3(btVector3(-10000, -10000, -10000),
                                        btVector3(10000, 10000, 10000), kBroadphaseHandles);
    auto* solver = new btSequentialImpulseConstraintSolver();
    dynamicsWorld = new btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration);
    useDesignSolverDefaults(*dynamicsWorld);

    dynamicsWorld->setGravity(btVector3(0, -30, 0));
    dynamicsWorld->setDebugDrawer(&sceneDebugDrawer);
    // Before the figures' actions: it samples each substep as the solver left it.
    dynamicsWorld->addAction(&angleSampler);
    debugKeys().turnOn(btIDebugDraw::DBG_DrawConstraints | btIDebugDraw::DBG_DrawConstraintLimits);

    btRigidBody* ground =
        createRigidBody(0, placedAt(btVector3(0, -10, 0)), new btBoxShape(btVector3(200, 10, 200)));
    ground->setFriction(1.0f);

    const btVector3 stairSize(15, 6, 22);
    btRigidBody* stairs =
        createRigidBody(0, placedAt(btVector3(20, stairSize.y(), stairSize.z() + 20)),
                        buildStairs(stairSize, 1.5f, 2.5f));
    stairs->setFriction(1.0f);
    stairs->setRestitution(0.0f);

    const btVector3 benchSize(4.15f, 1.85f, 1.15f);
    btRigidBody* bench =
        createRigidBody(0, placedAt(btVector3(-20, benchSize.y(), 20)), buildBench(benchSize));
    bench->setFriction(0.5f);
    bench->setRestitution(0.0f);

    spawnRagdoll();
    resetScene();
    if (printsKeyHelp)
        printKeyHelp();
}

float RagdollStage::worldSecondsOf(float elapsedMicros, int substeps) {
    // A clamped frame feeds exactly one fixed step: 16666.666 us / 1e6 rounds to just below
    // the float 1/60, which would hold back the step of every clamped frame by one frame.
    if (substeps <= 1)
        return elapsedMicros >= kMaxFrameMicros ? kFixedStep
                                                : std::max(elapsedMicros, 0.f) / 1000000.f;
    if (elapsedMicros < float(substeps) * kMaxFrameMicros)
        return std::max(elapsedMicros, 0.f) / 1000000.f;
    // n fixed steps as the world counts them (its time left over, divided by the step, rounded
    // down), even with a left over time a little below zero from the world's own rounding.
    float seconds = float(substeps) * kFixedStep;
    while ((seconds - kFixedStep * 1e-6f) / kFixedStep < float(substeps))
        seconds = std::nextafter(seconds, 1.f);
    return seconds;
}

int RagdollStage::advanceWorld(float elapsedMicros) {
    if (dynamicsWorld == nullptr)
        return 0;
    const float seconds = worldSecondsOf(elapsedMicros, substepsPerFrame);
    // The library neither resets the profiler nor counts frames itself; done here so that the
    // overlay shows the breakdown of the last step.
    ProfileManager::reset();
    int steps = 0;
    {
        ProfileZone zone(kStepZone);
        // The world says the substeps it would have taken before its cut to the most a frame.
        steps = std::min(dynamicsWorld->stepSimulation(seconds, substepsPerFrame, kFixedStep),
                         substepsPerFrame);
    }
    ProfileManager::incrementFrameCounter();
    if (steps > 0) {
        spawnedSinceStep = false;
        if (waitingSpawns > 0) {
            --waitingSpawns;
            spawnedSinceStep = spawnRagdoll() != nullptr;
        }
    }
    // Without a window nothing shows the lines: a replay without one spends no time on them.
    if (drawsFrames)
        dynamicsWorld->debugDrawWorld();
    return steps;
}

int RagdollStage::stepFrame(float elapsedMicros) {
    const float worldMicros = overlays.slowMotion.scaled(elapsedMicros);
    const int steps = advanceWorld(worldMicros);
    // The step's own time, as the profiler's overlay shows it.
    const double stepMicros = 1000 * ProfileManager::root()->child(kStepZone)->totalTimeMs();
    overlays.recordStep(idle, elapsedMicros,
                        1e6 * double(worldSecondsOf(worldMicros, substepsPerFrame)), steps,
                        stepMicros);
    return steps;
}

void RagdollStage::stepAndRender() {
    checkAnimationFile();
    if (drawsFrames)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The frame's microseconds as the session read them, and one advance whether the frame is
    // drawn or not, so the frame that the tests run without a window steps as the drawn one does.
    stepFrame(float(frameMicros));
    if (!drawsFrames) {
        placeCamera();  // the shots and grabs of the next events aim from it
        return;
    }
    renderFrame();
    glFlush();
    swapFrame();
}

void RagdollStage::renderFrame() {
    overlays.recordFrame(lastDump, idle);
    // An F12 picture taken in an earlier frame: what it did shows on the status line.
    const WindowPictures::Outcome& picture = pictures().lastPicture();
    if (picture.count != picturesSeen) {
        picturesSeen = picture.count;
        overlays.showNotice(WindowPictures::noticeOf(picture));
    }
    const int width = camera().getScreenWidth();
    const int height = camera().getScreenHeight();
    // While the workbench shows, the overlays' text ends at its left edge.
    const int textWidth = workbench.shown() ? Workbench::leftEdge(width) : width;
    std::vector<TextPanel> panels;
    if (overlays.anyShown() && dynamicsWorld != nullptr && width > 0 && height > 0 &&
        !(debugKeys().getDebugMode() & btIDebugDraw::DBG_NoHelpText)) {
        fillHudSnapshot(*this, hudSnapshot);
        panels = overlays.panels(hudSnapshot, textWidth, height, profileTextBottom() - 3);
    }
    const int columns = Overlays::columnsFor(textWidth);
    // The bands before the scene, which is then not drawn under them.
    drawPanelBands(panels, columns, width, height);
    DemoApplication::renderFrame();
    if (workbench.shown())
        drawActiveMarker();
    drawPanelText(panels, columns, width, height);
    if (workbench.shown())
        drawWorkbench(width, height);
}

void RagdollStage::drawOverScene() {
    const RagDoll* figure = activeFigure();
    if (!showTargetPose || figure == nullptr)
        return;
    // Unlit, untextured, one pixel wide and hidden where the scene lies in front.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glLineWidth(1);
    GLDebugDrawer lines;
    for (const WireSegment& segment : targetPoseWire(*figure))
        lines.drawLine(segment.from, segment.to, kTargetPoseColour);
    lines.flushLines();
    glPopAttrib();
}

void RagdollStage::onDisplay() {
    // A frame without a step: the overlay goes on showing the last step's figures, so the debug
    // drawing and the picks of this frame are not added to them (the next step records again).
    ProfileManager::freeze();
    checkAnimationFile();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (dynamicsWorld != nullptr)
        dynamicsWorld->debugDrawWorld();
    renderFrame();
    glFlush();
    swapFrame();
}
