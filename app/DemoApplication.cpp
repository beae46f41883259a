// The framework base: its lifetime, the camera, the ASCII keys, picking, dragging and shooting,
// body creation, the reset, the frame and the world dump.

#include "app/DemoApplication.h"

#include <btBulletDynamicsCommon.h>

#include <cstdio>

#include "app/GlutSession.h"
#include "app/InputCodes.h"
#include "app/LibraryDefaults.h"
#include "app/ProfileLines.h"
#include "app/Profiler.h"
#include "app/WorldDump.h"
#include "render/FrameRenderer.h"
#include "render/GL_ShapeDrawer.h"
#include "render/ProfileOverlay.h"

// Statistics counter of the physics library; the other two counters that older versions also
// kept (GJK and deep-penetration checks) no longer exist.
extern int gNumClampedCcdMotions;

btRigidBody* grabbedBody = nullptr;
bool grabWith6Dof = false;
float grabDistance = 0;

namespace {

// The grab constraint that holds a body still at one of its points, in place and orientation.
btTypedConstraint* holdInPlaceAndOrientation(btRigidBody& body, const btVector3& localPivot) {
    btTransform frameInBody;
    frameInBody.setIdentity();
    frameInBody.setOrigin(localPivot);
    auto* constraint = new btGeneric6DofConstraint(body, frameInBody, false);
    constraint->setLinearLowerLimit(btVector3(0, 0, 0));
    constraint->setLinearUpperLimit(btVector3(0, 0, 0));
    constraint->setAngularLowerLimit(btVector3(0, 0, 0));
    constraint->setAngularUpperLimit(btVector3(0, 0, 0));
    return constraint;
}

btTypedConstraint* holdAtPoint(btRigidBody& body, const btVector3& localPivot) {
    auto* constraint = new btPoint2PointConstraint(body, localPivot);
    constraint->m_setting.m_impulseClamp = 30.f;
    constraint->m_setting.m_tau = 0.001f;
    return constraint;
}

bool heldWith6Dof(const btTypedConstraint* constraint) {
    return constraint->getConstraintType() == D6_CONSTRAINT_TYPE;
}

btVector3 grabAnchor(btTypedConstraint* constraint) {
    if (heldWith6Dof(constraint)) {
        return static_cast<btGeneric6DofConstraint*>(constraint)->getFrameOffsetA().getOrigin();
    }
    return static_cast<btPoint2PointConstraint*>(constraint)->getPivotInB();
}

void moveGrabAnchor(btTypedConstraint* constraint, const btVector3& anchor) {
    if (heldWith6Dof(constraint)) {
        static_cast<btGeneric6DofConstraint*>(constraint)->getFrameOffsetA().setOrigin(anchor);
    } else {
        static_cast<btPoint2PointConstraint*>(constraint)->setPivotB(anchor);
    }
}

}  // namespace

DemoApplication::DemoApplication() {
    stepClock.reset();
    ProfileManager::install();
    profileIterator = ProfileManager::getIterator();
    shapeDrawer = new GL_ShapeDrawer();
    shapeDrawer->setTextureEnabled(true);
    shadowsEnabled = false;
}

void DemoApplication::releaseGrab() {
    if (grabConstraint == nullptr || dynamicsWorld == nullptr)
        return;
    dynamicsWorld->removeConstraint(grabConstraint);
    delete grabConstraint;
    grabConstraint = nullptr;
    if (grabbedBody != nullptr) {
        grabbedBody->forceActivationState(ACTIVE_TAG);
        grabbedBody->setDeactivationTime(0);
    }
    grabbedBody = nullptr;
}

DemoApplication::~DemoApplication() {
    delete profileIterator;
    delete shotShape;
    delete shapeDrawer;
}

void DemoApplication::initGraphics() {
    initGraphicsState();
}

void DemoApplication::placeCamera() {
    orbitCamera.place();
}

void DemoApplication::resetScene() {
    releaseGrab();
    gNumClampedCcdMotions = 0;
    if (dynamicsWorld == nullptr)
        return;

    for (int i = 0; i < dynamicsWorld->getNumConstraints(); ++i) {
        dynamicsWorld->getConstraint(i)->setEnabled(true);
    }

    btCollisionObjectArray objects = dynamicsWorld->getCollisionObjectArray();
    btBroadphaseInterface* broadphase = dynamicsWorld->getBroadphase();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        btRigidBody* body = btRigidBody::upcast(object);
        if (body == nullptr)
            continue;
        if (auto* state = static_cast<btDefaultMotionState*>(body->getMotionState())) {
            state->m_graphicsWorldTrans = state->m_startWorldTrans;
            body->setCenterOfMassTransform(state->m_graphicsWorldTrans);
            body->setInterpolationWorldTransform(state->m_startWorldTrans);
            body->forceActivationState(ACTIVE_TAG);
            body->activate();
            body->setDeactivationTime(0);
        }
        if (broadphase->getOverlappingPairCache() != nullptr) {
            broadphase->getOverlappingPairCache()->cleanProxyFromPairs(
                body->getBroadphaseHandle(), dynamicsWorld->getDispatcher());
        }
        if (!body->isStaticObject()) {
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    broadphase->resetPool(dynamicsWorld->getDispatcher());
    dynamicsWorld->getConstraintSolver()->reset();
}

void DemoApplication::setShotShape() {
    if (shotShape != nullptr)
        return;
    auto* box = new btBoxShape(btVector3(0.5f, 0.5f, 0.5f));
    box->initializePolyhedralFeatures();
    shotShape = box;
}

void DemoApplication::fireBox(const btVector3& destination) {
    if (dynamicsWorld == nullptr)
        return;
    if (!hasRoomForBodies(1, "shot"))
        return;
    setShotShape();

    const btVector3& cameraPosition = orbitCamera.getCameraPosition();
    btTransform start;
    start.setIdentity();
    start.setOrigin(cameraPosition);
    btRigidBody* body = createRigidBody(1.0f, start, shotShape);
    body->setLinearFactor(btVector3(1, 1, 1));

    const btVector3 velocity = (destination - cameraPosition).normalized() * shotSpeed;
    body->getWorldTransform().setOrigin(cameraPosition);
    body->getWorldTransform().setRotation(btQuaternion(0, 0, 0, 1));
    body->setLinearVelocity(velocity);
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setCcdMotionThreshold(0.5f);
    body->setCcdSweptSphereRadius(0.9f);
}

void DemoApplication::onKey(unsigned char key, int x, int y) {
    // The number keys walk the profiler tree shown by the overlay.
    if (key >= '1' && key <= '9')
        profileIterator->Enter_Child(key - '1');
    if (key == '0')
        profileIterator->Enter_Parent();

    // The debug-draw keys toggle their bits (DebugKeys); none of them is among the keys below.
    debugKeyTable.toggle(key);
    switch (key) {
        case 'q':
            glut_session::leaveMainLoop();
            break;
        case 'l':
            turnLeft();
            break;
        case 'r':
            turnRight();
            break;
        case 'f':
            tiltUp();
            break;
        case 'b':
            tiltDown();
            break;
        case 'z':
            zoomIn();
            break;
        case 'x':
            zoomOut();
            break;
        case 'o':
            orbitCamera.toggleOrthographic();
            break;
        case 'i':
            idle = !idle;
            break;
        case 'g':
            shadowsEnabled = !shadowsEnabled;
            break;
        case 'u':
            shapeDrawer->setTextureEnabled(!shapeDrawer->isTextureEnabled());
            break;
        case 's':
            stepAndRender();
            break;
        case ' ':
            resetScene();
            break;
        case '.':
            fireBox(orbitCamera.rayToPixel(x, y));
            break;
        case '+':
            shotSpeed += 10;
            break;
        case '-':
            shotSpeed -= 10;
            break;
        case '=':
            dumpWorld(kWorldDumpFile);
            break;
        default:
            break;
    }

    // After every key, mapped or not: the only place where the drawer learns the mode.
    debugKeyTable.copyDebugModeToDrawer(dynamicsWorld);
}

void DemoApplication::onKeyUp(unsigned char, int, int) {}
void DemoApplication::onSpecialKey(int, int, int) {}
void DemoApplication::onSpecialKeyUp(int, int, int) {}

void DemoApplication::onReshape(int width, int height) {
    orbitCamera.setScreenSize(width, height);
    resizeFrame(width, height);
    placeCamera();
}

void DemoApplication::onMouseButton(int button, int state, int x, int y) {
    const bool pressed = state == input::kPressed;
    orbitCamera.recordButton(button, pressed, x, y);
    readModifiers();
    if (orbitCamera.followsMouse() && pressed)
        return;

    const btVector3 rayTo = orbitCamera.rayToPixel(x, y);
    switch (button) {
        case input::kRightButton:
            if (pressed)
                fireBox(rayTo);
            break;
        case input::kLeftButton:
            if (!pressed) {
                releaseGrab();
                break;
            }
            if (dynamicsWorld == nullptr)
                break;
            {
                // A press while a grab is held (a lost release) drops the old one first, so
                // that no grab constraint is left behind in the world.
                releaseGrab();
                const btVector3 rayFrom = orbitCamera.getOrthographic()
                                              ? btVector3(rayTo.x(), rayTo.y(), -100)
                                              : orbitCamera.getCameraPosition();
                btCollisionWorld::ClosestRayResultCallback hit(rayFrom, rayTo);
                dynamicsWorld->rayTest(rayFrom, rayTo, hit);
                if (!hit.hasHit())
                    break;
                btRigidBody* body =
                    btRigidBody::upcast(const_cast<btCollisionObject*>(hit.m_collisionObject));
                if (body == nullptr || body->isStaticObject() || body->isKinematicObject())
                    break;

                grabbedBody = body;
                body->setActivationState(DISABLE_DEACTIVATION);
                const btVector3 pickPos = hit.m_hitPointWorld;
                const btVector3 localPivot = body->getCenterOfMassTransform().inverse() * pickPos;
                if (grabWith6Dof) {
                    auto* constraint = holdInPlaceAndOrientation(*body, localPivot);
                    dynamicsWorld->addConstraint(constraint, false);
                    grabConstraint = constraint;
                    for (int axis = 0; axis < 6; ++axis) {
                        constraint->setParam(BT_CONSTRAINT_STOP_CFM, 0.8f, axis);
                        constraint->setParam(BT_CONSTRAINT_STOP_ERP, 0.1f, axis);
                    }
                } else {
                    btTypedConstraint* constraint = holdAtPoint(*body, localPivot);
                    dynamicsWorld->addConstraint(constraint, false);
                    grabConstraint = constraint;
                }
                grabDistance = (pickPos - rayFrom).length();
                grabWith6Dof = !grabWith6Dof;
            }
            break;
        case input::kMiddleButton:
        default:
            break;
    }
}

void DemoApplication::onMouseMotion(int x, int y) {
    if (grabConstraint != nullptr) {
        const btVector3 newRayTo = orbitCamera.rayToPixel(x, y);
        const btVector3& cameraPosition = orbitCamera.getCameraPosition();
        btVector3 anchor;
        if (orbitCamera.getOrthographic()) {
            anchor = grabAnchor(grabConstraint);
            anchor.setX(newRayTo.x());
            anchor.setY(newRayTo.y());
        } else {
            anchor = cameraPosition + (newRayTo - cameraPosition).normalized() * grabDistance;
        }
        moveGrabAnchor(grabConstraint, anchor);
    }

    orbitCamera.dragTo(x, y);
    placeCamera();
}

void DemoApplication::onDisplay() {}

void DemoApplication::renderFrame() {
    initGraphics();
    placeCamera();

    if (dynamicsWorld != nullptr) {
        drawScene(frameScene());

        int x = 10;
        int y = 20;
        beginTextOverlay();
        // Until the first reshape (and at a zero height) there is no pixel space to print in.
        const int width = orbitCamera.getScreenWidth();
        const int height = orbitCamera.getScreenHeight();
        const bool sized = width > 0 && height > 0;
        if (!(debugKeyTable.getDebugMode() & btIDebugDraw::DBG_NoHelpText) && sized) {
            beginOverlayProjection(width, height);
            drawProfileOverlay(x, y, 20);
            endOverlayProjection();
            placeCamera();
        }
        endTextOverlay();
    }

    placeCamera();
}

void DemoApplication::runIdleFrame() {
    if (!idle) {
        stepAndRender();
    } else {
        onDisplay();
    }
}

void DemoApplication::setViewDistance(float distance) {
    orbitCamera.setViewDistance(distance);
}

btRigidBody* DemoApplication::createRigidBody(float mass, const btTransform& startTransform,
                                              btCollisionShape* shape) {
    btVector3 localInertia(0, 0, 0);
    if (mass != 0.f)
        shape->calculateLocalInertia(mass, localInertia);
    auto* motionState = new btDefaultMotionState(startTransform);
    btRigidBody::btRigidBodyConstructionInfo info(mass, motionState, shape, localInertia);
    auto* body = new btRigidBody(info);
    useDesignBodyDefaults(*body);
    body->setContactProcessingThreshold(contactThreshold);
    dynamicsWorld->addRigidBody(body);
    return body;
}

bool DemoApplication::hasRoomForBodies(int count, const char* action) const {
    if (dynamicsWorld == nullptr)
        return false;
    const int present = dynamicsWorld->getNumCollisionObjects();
    const int capacity = kMaxBodies;
    if (present + count <= capacity)
        return true;
    std::fprintf(stderr,
                 "joint6dof: %s: the world is full (%d of %d bodies), no room for %d more\n",
                 action, present, capacity, count);
    return false;
}

void DemoApplication::turnLeft() {
    orbitCamera.turnLeft();
    placeCamera();
}

void DemoApplication::turnRight() {
    orbitCamera.turnRight();
    placeCamera();
}

void DemoApplication::tiltUp() {
    orbitCamera.tiltUp();
    placeCamera();
}

void DemoApplication::tiltDown() {
    orbitCamera.tiltDown();
    placeCamera();
}

void DemoApplication::zoomIn() {
    orbitCamera.zoomIn();
    placeCamera();
    orbitCamera.raiseDistanceToFloor();
}

void DemoApplication::zoomOut() {
    orbitCamera.zoomOut();
    placeCamera();
}

void DemoApplication::handleSpecialKey(int key, int, int) {
    switch (key) {
        case input::kKeyUp:
            tiltUp();
            break;
        case input::kKeyDown:
            tiltDown();
            break;
        case input::kKeyPageUp:
            zoomIn();
            break;
        case input::kKeyPageDown:
            zoomOut();
            break;
        default:
            break;
    }
    glut_session::postRedisplay();
}

FrameScene DemoApplication::frameScene() const {
    FrameScene scene;
    scene.world = dynamicsWorld;
    scene.shapeDrawer = shapeDrawer;
    scene.debugMode = debugKeyTable.getDebugMode();
    scene.shadowsEnabled = shadowsEnabled;
    scene.sunDirection = sunDirection;
    scene.shadowPasses = shadowPasses;
    scene.cutShadowVolumes = cutShadowVolumes;
    return scene;
}

void DemoApplication::drawProfileOverlay(int& x, int& y, int lineStep) {
    // While the tree is frozen (a frame drawn without a step) its time stands still with it.
    const double timeSinceResetMs = ProfileManager::timeSinceResetMs();
    const int frames = ProfileManager::frameCountSinceReset();
    drawOverlayLines(x, y, lineStep,
                     profileOverlayLines(*profileIterator, timeSinceResetMs, frames));
}

bool DemoApplication::dumpWorld(const char* path) const {
    if (dynamicsWorld == nullptr)
        return false;
    std::string error;
    if (writeWorldDump(dynamicsWorld, path, error))
        return true;
    std::fprintf(stderr, "joint6dof: cannot write the world dump \"%s\": %s\n", path,
                 error.c_str());
    return false;
}
