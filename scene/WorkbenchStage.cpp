// The stage's side of the workbench panel: what it shows, the mouse events it takes, and the
// changes it makes, which reach the world here whether they come from the panel or a replay.

#include <GL/gl.h>
#include <btBulletDynamicsCommon.h>

#include "animation/Animation.h"
#include "animation/AnimationSet.h"
#include "app/GlutSession.h"
#include "ragdoll/RagDoll.h"
#include "render/TextPanel.h"
#include "scene/HudSnapshotFill.h"
#include "scene/JointPose.h"
#include "scene/RagdollStage.h"
#include "session/PanelControls.h"
#include "session/PrintableText.h"

// The view is a local filled anew on each call, so the panel shows the stage as it stands in this
// frame. Without a world, gravity and iterations keep the view's own defaults, and without a
// figure there are no axes to choose for the plot.
void RagdollStage::drawWorkbench(int width, int height) {
    WorkbenchView view;
    fillRosterSnapshot(*this, view.status);
    view.status.slowMotion = overlays.slowMotion.label();
    for (const AnimationEntry& entry : animationChoices().animations)
        view.animations.push_back(printableText(entry.name));
    if (dynamicsWorld != nullptr) {
        view.gravity = dynamicsWorld->getGravity().y();
        view.iterations = dynamicsWorld->getSolverInfo().m_numIterations;
    }
    view.shadows = shadowsEnabled;
    view.targetPose = showTargetPose;
    fillJointsView(activeFigure(), posedJoint, view.joints);
    fillKeyframesView(view.keyframes);
    view.substeps = substepsPerFrame;
    view.plottedAxis = plottedAxis;
    view.history = &angleHistory;
    // An axis number is three times the joint plus the axis within it: 7 is joint 2, axis 1. Axes
    // that cannot move in this figure's joint ranges are left out of the choices.
    if (const RagDoll* figure = activeFigure())
        for (int axis = 0; axis < AngleHistory::kAxes; ++axis)
            if (axisMoves(*figure->jointRanges[axis / 3], axis % 3))
                view.plotChoices.push_back(axis);
    // Below the profiler's lines, which stay readable, level with the overlays' first band.
    workbench.setTop(profileTextBottom() - 3 - kPanelLineStep);
    workbench.draw(view, width, height, frameMicros);
    if (workbench.awaitsFrame())
        glut_session::postRedisplay();
}

void RagdollStage::claimInput(InputEvent& event) {
    // The screen width goes along because the panel's left edge is worked out from it.
    workbench.claim(event, camera().getScreenWidth());
}

bool RagdollStage::takePanelChange(InputEvent& change) {
    return workbench.takeChange(change);
}

// Joint controls are tried first, and one that is taken ends the call; posedJoint is passed so
// that it can record the joint changed. The other controls go through the switch, where the
// toggles and the figure steps ignore value and unknown numbers do nothing.
void RagdollStage::onPanelControl(int control, float value) {
    if (applyJointControl(activeFigure(), control, value, posedJoint))
        return;
    switch (control) {
        case panel_control::PreviousFigure:
            // Adding the size less one steps back without going negative: with 3 figures, 0
            // becomes (0 + 2) % 3 = 2. The guard keeps an empty roster from dividing by zero.
            if (ragdolls.size() > 0)
                activeRagdoll = (activeRagdoll + ragdolls.size() - 1) % ragdolls.size();
            break;
        case panel_control::NextFigure:
            // Wraps past the end: with 3 figures, 2 becomes 3 % 3 = 0.
            if (ragdolls.size() > 0)
                activeRagdoll = (activeRagdoll + 1) % ragdolls.size();
            break;
        case panel_control::Spawn:
            requestSpawn();
            break;
        case panel_control::Reset:
            resetScene();
            break;
        case panel_control::Pause:
            idle = !idle;
            break;
        case panel_control::Step:
            stepMeasuredFrame();
            break;
        case panel_control::Slower:
            overlays.slowMotion.next();
            break;
        case panel_control::Shadows:
            shadowsEnabled = !shadowsEnabled;
            break;
        case panel_control::TargetPose:
            showTargetPose = !showTargetPose;
            break;
        case panel_control::Play: {
            // The value counts from 1, so 1 is the first animation. A 0 wraps round to the largest
            // size_t, fails the bounds test below and starts nothing.
            const size_t place = size_t(value) - 1;
            const std::vector<AnimationEntry>& choices = animationChoices().animations;
            if (place < choices.size())
                playAnimation(choices[place].animation);
            break;
        }
        case panel_control::Gravity:
            // The value is the signed y component, so a downward pull is negative, as in the -30
            // of the set-up; x and z become zero.
            if (dynamicsWorld != nullptr)
                dynamicsWorld->setGravity(btVector3(0, value, 0));
            break;
        case panel_control::Iterations:
            // The cast drops any fraction. The solver settings belong to the world, so a rebuilt
            // stage starts again from its own set-up.
            if (dynamicsWorld != nullptr)
                dynamicsWorld->getSolverInfo().m_numIterations = int(value);
            break;
        case panel_control::Keep:
        case panel_control::PlayKept:
        case panel_control::Save:
        case panel_control::DropLast:
        case panel_control::Select:
        case panel_control::Duration:
        case panel_control::Force:
            onKeyframesControl(control, value);
            break;
        case panel_control::Substeps:
            // advanceWorld reads this at the next frame, both as the cap on substeps and as the
            // limit on the time fed: at 2, a long frame feeds two fixed steps.
            substepsPerFrame = int(value);
            break;
        case panel_control::Plot:
            plottedAxis = int(value);
            break;
        default:
            break;
    }
}

void RagdollStage::drawActiveMarker() {
    const RagDoll* figure = activeFigure();
    if (figure == nullptr)
        return;
    // A yellow arrow head pointing down at the head, in front of everything: two crossed
    // triangles, so that it shows from every side.
    const btVector3 head = figure->bodies[Head]->getWorldTransform().getOrigin();
    // In world units: the tip is 1.2 above the head's centre and the top edge 2 * 0.5 higher, at
    // 2.2, with each triangle 1 wide. The scene's camera matrices must still be loaded when this
    // draws.
    constexpr float kAbove = 1.2f, kSize = 0.5f;
    // Saves the enable flags and the colour, which the matching pop restores, so the text and
    // panel drawn afterwards don't inherit this state.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // Without the depth test, the figure or the stairs could cover the marker.
    glDisable(GL_DEPTH_TEST);
    glColor3f(1.f, 0.9f, 0.f);
    glBegin(GL_TRIANGLES);
    glVertex3f(head.x(), head.y() + kAbove, head.z());
    glVertex3f(head.x() - kSize, head.y() + kAbove + 2 * kSize, head.z());
    glVertex3f(head.x() + kSize, head.y() + kAbove + 2 * kSize, head.z());
    glVertex3f(head.x(), head.y() + kAbove, head.z());
    glVertex3f(head.x(), head.y() + kAbove + 2 * kSize, head.z() - kSize);
    glVertex3f(head.x(), head.y() + kAbove + 2 * kSize, head.z() + kSize);
    glEnd();
    glPopAttrib();
}

void RagdollStage::showNotice(const std::string& text) {
    overlays.showNotice(text);
}

void RagdollStage::drawingResumed() {
    // A hidden panel needs nothing yet, and one that has its context is left alone.
    if (!workbench.shown() || workbench.hasContext())
        return;
    // The panel already counts as shown, so it is switched off first to make the second call a
    // real showing; it ends up shown, as before.
    workbench.toggle(false);
    workbench.toggle(true);
}
