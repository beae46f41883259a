// The keys that drive the active figure, and the camera that follows it.

#include <btBulletDynamicsCommon.h>

#include "animation/Animation.h"
#include "app/GlutSession.h"
#include "ragdoll/RagDoll.h"
#include "scene/Heading.h"
#include "scene/RagdollStage.h"

namespace {

constexpr int kKeyF1 = 1;
constexpr int kKeyF6 = 6;
constexpr int kKeyLeft = 100;
constexpr int kKeyUp = 101;
constexpr int kKeyRight = 102;
constexpr int kKeyDown = 103;
constexpr int kKeyHome = 106;
constexpr int kKeyEnd = 107;

constexpr float kYawStep = 5.f;     // degrees per SHIFT+LEFT/RIGHT
constexpr float kTurnSpeed = 10.f;  // rad/s of the pelvis about its own vertical axis
constexpr float kBackSpeed = 6.f;   // units/s of the pelvis along its own z axis (backward)

// The built-in animations that releasing F1 .. F6 starts, in key order. The slots are filled
// when the first figure is built, so they are read when a key is released.
Animation* const* const kFunctionKeyAnimations[] = {&SitDown, &StandUp, &Jump,
                                                    &Gym,     &Walk,    &ClimbStairs};

bool isFunctionKey(int key) {
    return key >= kKeyF1 && key <= kKeyF6;
}

float headingInDegrees(const RagDoll& figure) {
    return headingOf(figure.bodies[Spine]->getWorldTransform().getBasis()) * kRadiansToDegrees;
}

}  // namespace

void RagdollStage::placeCamera() {
    float heading = 0;
    if (const RagDoll* figure = activeFigure()) {
        cameraTarget = figure->bodies[Spine]->getWorldTransform().getOrigin();
        if (headacheMode)
            heading = headingInDegrees(*figure);
    }
    double yaw = double(yawOffset) + double(heading);
    if (yaw < 0) {
        yaw += 360;
    } else if (yaw >= 360) {
        yaw -= 360;
    }
    azimuth = float(yaw);
    DemoApplication::placeCamera();
}

void RagdollStage::playAnimation(Animation* animation) {
    RagDoll* figure = activeFigure();
    // The built-in animations exist once the first figure is built; until then there is
    // nothing to start.
    if (figure == nullptr || animation == nullptr)
        return;
    if (animation == figure->activeAnimation())
        return;
    figure->animation = animation;
    figure->keyframeIndex = 0;
    figure->timeScale = 1.0f;
    figure->startAnimation();
}

void RagdollStage::onSpecialKey(int key, int x, int y) {
    const int held = glut_session::modifiers();
    if (held & glut_session::kShift) {
        switch (key) {
            case kKeyLeft:
                yawOffset = float(double(yawOffset) - kYawStep);
                return;
            case kKeyRight:
                yawOffset = float(double(yawOffset) + kYawStep);
                return;
            case kKeyUp:
            case kKeyDown:
                handleSpecialKey(key, x, y);
                return;
            default:
                break;
        }
    }

    if (RagDoll* figure = activeFigure()) {
        btRigidBody* pelvis = figure->bodies[Pelvis];
        const btMatrix3x3& turn = pelvis->getWorldTransform().getBasis();
        switch (key) {
            case kKeyLeft:
                pelvis->activate();
                pelvis->setAngularVelocity(turn * btVector3(0, kTurnSpeed, 0));
                return;
            case kKeyRight:
                pelvis->activate();
                pelvis->setAngularVelocity(turn * btVector3(0, -kTurnSpeed, 0));
                return;
            case kKeyDown:
                pelvis->activate();
                pelvis->setLinearVelocity(turn * btVector3(0, 0, kBackSpeed));
                return;
            case kKeyUp:
                playAnimation((held & glut_session::kAlt) ? ClimbStairs : Walk);
                return;
            default:
                break;
        }
    }

    switch (key) {
        case kKeyEnd:
        case kKeyHome:
        case kKeyLeft:
        case kKeyRight:
            return;
        default:
            handleSpecialKey(key, x, y);
    }
}

void RagdollStage::onSpecialKeyUp(int key, int, int) {
    const int held = glut_session::modifiers();
    RagDoll* figure = activeFigure();
    if (figure == nullptr)
        return;

    if (isFunctionKey(key)) {
        playAnimation(*kFunctionKeyAnimations[key - kKeyF1]);
        return;
    }
    switch (key) {
        case kKeyUp:
            if (!(held & glut_session::kShift))
                playAnimation(StandUp);
            break;
        case kKeyHome:
            headacheMode = !headacheMode;
            // Either way the camera keeps the yaw it has now.
            if (headacheMode) {
                yawOffset = float(double(azimuth) - double(headingInDegrees(*figure)));
            } else {
                yawOffset = azimuth;
            }
            break;
        case kKeyEnd:
            activeRagdoll += 1;
            if (activeRagdoll >= ragdolls.size())
                activeRagdoll = 0;
            break;
        default:
            break;
    }
}
