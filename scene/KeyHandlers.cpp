// The stage's key handlers: 'e' and the framework's ASCII keys, and the special keys that drive
// the active figure and turn the view around it.

#include <btBulletDynamicsCommon.h>

#include "animation/Animation.h"
#include "animation/AnimationSet.h"
#include "app/GlutSession.h"
#include "app/InputCodes.h"
#include "ragdoll/RagDoll.h"
#include "scene/Heading.h"
#include "scene/RagdollStage.h"

namespace {

using input::kKeyDown;
using input::kKeyEnd;
using input::kKeyF1;
using input::kKeyF6;
using input::kKeyHome;
using input::kKeyLeft;
using input::kKeyRight;
using input::kKeyUp;

constexpr float kYawStep = 5.f;     // degrees per SHIFT+LEFT/RIGHT
constexpr float kTurnSpeed = 10.f;  // rad/s of the pelvis about its own vertical axis
constexpr float kBackSpeed = 6.f;   // units/s of the pelvis along its own z axis (backward)

// The name of the animation that releasing F1 + `index` starts: the built-in set's at `index`.
const char* functionKeyAnimation(int index) {
    static const AnimationSet builtin = builtinAnimationSet();
    return builtin.animations[size_t(index)].name.c_str();
}

bool isFunctionKey(int key) {
    return key >= kKeyF1 && key <= kKeyF6;
}

}  // namespace

void RagdollStage::onKey(unsigned char key, int x, int y) {
    if (key == 'e') {
        requestSpawn();
        return;  // the stage's own key: the framework's keys, and its debug-mode copy, are skipped
    }
    DemoApplication::onKey(key, x, y);
}

void RagdollStage::playAnimation(const Animation* animation) {
    RagDoll* figure = activeFigure();
    if (figure == nullptr || animation == nullptr || animation == figure->activeAnimation())
        return;
    figure->play(animation);
}

void RagdollStage::onSpecialKey(int key, int x, int y) {
    const int held = glut_session::modifiers();
    if (held & input::kShift) {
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
                playAnimation(animationNamed((held & input::kAlt) ? "ClimbStairs" : "Walk"));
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
    if (overlays.onKeyUp(key))
        return;
    if (key == input::kKeyF11) {
        workbench.toggle(drawsFrames);
        return;
    }
    if (key == input::kKeyF12) {
        requestWindowPicture();
        return;
    }
    const int held = glut_session::modifiers();
    RagDoll* figure = activeFigure();
    if (figure == nullptr)
        return;

    if (isFunctionKey(key)) {
        playAnimation(animationNamed(functionKeyAnimation(key - kKeyF1)));
        return;
    }
    switch (key) {
        case kKeyUp:
            if (!(held & input::kShift))
                playAnimation(animationNamed("StandUp"));
            break;
        case kKeyHome: {
            headacheMode = !headacheMode;
            // Either way the camera keeps the yaw it has now.
            const float azimuth = camera().getAzimuth();
            if (headacheMode) {
                yawOffset = float(double(azimuth) - double(headingInDegrees(*figure)));
            } else {
                yawOffset = azimuth;
            }
            break;
        }
        case kKeyEnd:
            activeRagdoll += 1;
            if (activeRagdoll >= ragdolls.size())
                activeRagdoll = 0;
            break;
        default:
            break;
    }
}
