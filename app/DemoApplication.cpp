// The framework base's own work: its lifetime, the ASCII keys, the mouse events handed on to the
// camera and the grabber, the camera steps, body creation, the reset, the frame and the dump.

#include "app/DemoApplication.h"

#include <btBulletDynamicsCommon.h>

#include <cstdio>

#include "app/GlutSession.h"
#include "app/InputCodes.h"
#include "app/ProfileLines.h"
#include "app/Profiler.h"
#include "app/WorldDump.h"
#include "physics/LibraryDefaults.h"
#include "pictures/BackBuffer.h"
#include "render/FrameRenderer.h"
#include "render/GL_ShapeDrawer.h"
#include "render/ProfileOverlay.h"

// Statistics counter of the physics library, reset with the scene.
extern int gNumClampedCcdMotions;

namespace {

// Where the profiler's lines start and how far apart they lie, in pixels.
constexpr int kProfileLeft = 10;
constexpr int kProfileTop = 20;
constexpr int kProfileLineStep = 20;

}  // namespace

// The profiler is installed before its iterator is asked for. The iterator and the shape drawer
// belong to this object, which deletes both in its destructor; dynamicsWorld stays null here, so
// each operation that can run before setupPhysics has to allow for that.
DemoApplication::DemoApplication() {
    stepClock.reset();
    ProfileManager::install();
    profileIterator = ProfileManager::getIterator();
    shapeDrawer = new GL_ShapeDrawer();
    shapeDrawer->setTextureEnabled(true);
    shadowsEnabled = false;
}

void DemoApplication::releaseGrab() {
    mouseGrabber.release(dynamicsWorld);
}

// Only what the constructor allocated is freed. The world, its bodies and their shapes are not
// touched, so their cleanup lies with whoever built them.
DemoApplication::~DemoApplication() {
    delete profileIterator;
    delete shapeDrawer;
}

void DemoApplication::initGraphics() {
    initGraphicsState();
}

void DemoApplication::placeCamera() {
    orbitCamera.place();
}

// Puts the existing bodies back at their start poses instead of rebuilding the world. The grab
// goes first, so that its constraint is not among those enabled again below. Bodies fired since
// the start stay in the world and return to where they were launched, since that is the start pose
// of their motion state.
void DemoApplication::resetScene() {
    releaseGrab();
    gNumClampedCcdMotions = 0;
    if (dynamicsWorld == nullptr)
        return;

    // The library's solver disables a constraint whose breaking impulse is exceeded, so joints
    // that broke during the run are switched on again here.
    for (int i = 0; i < dynamicsWorld->getNumConstraints(); ++i) {
        dynamicsWorld->getConstraint(i)->setEnabled(true);
    }

    // This is a copy of the world's array, so the loop's indexes hold whatever happens to the
    // world's own list meanwhile.
    btCollisionObjectArray objects = dynamicsWorld->getCollisionObjectArray();
    btBroadphaseInterface* broadphase = dynamicsWorld->getBroadphase();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        btRigidBody* body = btRigidBody::upcast(object);
        if (body == nullptr)
            continue;
        // The cast is unchecked: a body in this world must carry a btDefaultMotionState, as
        // createRigidBody gives it, or none. A body without one keeps its pose but still loses its
        // cached contacts and its velocity below.
        if (auto* state = static_cast<btDefaultMotionState*>(body->getMotionState())) {
            state->m_graphicsWorldTrans = state->m_startWorldTrans;
            body->setCenterOfMassTransform(state->m_graphicsWorldTrans);
            // Set explicitly because setCenterOfMassTransform gives a kinematic body its previous
            // pose as the interpolation transform, and the library derives drawn poses from this
            // one.
            body->setInterpolationWorldTransform(state->m_startWorldTrans);
            // Unlike setActivationState, the forced form also replaces DISABLE_DEACTIVATION and
            // DISABLE_SIMULATION, so the body is awake whatever state it was in.
            body->forceActivationState(ACTIVE_TAG);
            body->activate();
            body->setDeactivationTime(0);
        }
        if (broadphase->getOverlappingPairCache() != nullptr) {
            // Drops the contact data cached for this body's pairs. Contacts found at the old pose
            // would otherwise still push on the body after its jump.
            broadphase->getOverlappingPairCache()->cleanProxyFromPairs(
                body->getBroadphaseHandle(), dynamicsWorld->getDispatcher());
        }
        if (!body->isStaticObject()) {
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    broadphase->resetPool(dynamicsWorld->getDispatcher());
    // The library's sequential impulse solver puts its random seed back here, so that a run after
    // the reset does not depend on how many steps came before it.
    dynamicsWorld->getConstraintSolver()->reset();
}

void DemoApplication::setShotShape() {
    mouseGrabber.setShotShape();
}

// Launches a body of mass 1 from the camera's position towards destination. Both checks come
// before anything is allocated, so a refused shot leaves the world unchanged.
void DemoApplication::fireBox(const btVector3& destination) {
    if (dynamicsWorld == nullptr)
        return;
    if (!hasRoomForBodies(1, "shot"))
        return;
    // Has to run before getShotShape is read below. It is a virtual call, so a derived class can
    // put its own shape in place.
    setShotShape();

    const btVector3& eye = orbitCamera.getCameraPosition();
    btTransform start;
    start.setIdentity();
    start.setOrigin(eye);
    btRigidBody* body = createRigidBody(1.0f, start, mouseGrabber.getShotShape());
    mouseGrabber.launchShot(*body, eye, destination);
}

// A key passes through three stages in turn and may act in more than one: '1' enters the
// profiler's child 0 ('1' - '1') and also toggles its debug bit. x and y are the cursor position,
// which only '.' uses, to aim its shot.
void DemoApplication::onKey(unsigned char key, int x, int y) {
    // The number keys walk the profiler tree shown by the overlay.
    if (key >= '1' && key <= '9')
        profileIterator->Enter_Child(key - '1');
    if (key == '0')
        profileIterator->Enter_Parent();

    // The debug-draw keys toggle their bits (DebugKeys); none of them is among the keys below.
    debugKeyTable.toggle(key);
    // Case matters: 'l' turns the camera here, while 'L' is a debug-draw key and falls through to
    // default.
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
            // Steps whether or not idle is set, which makes it a single step while the program is
            // paused.
            stepMeasuredFrame();
            break;
        case ' ':
            resetScene();
            break;
        case '.':
            fireBox(orbitCamera.rayToPixel(x, y));
            break;
        case '+':
            mouseGrabber.changeShotSpeed(10);
            break;
        case '-':
            mouseGrabber.changeShotSpeed(-10);
            break;
        case '=': {
            std::string error;
            const bool written = dumpWorld(kWorldDumpFile, error);
            lastDump = DumpOutcome{lastDump.count + 1, written, error};
            break;
        }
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
    if (drawsFrames)
        resizeFrame(width, height);
    placeCamera();
}

// The button and the modifiers are taken in before the camera is asked whether it follows the
// mouse. A wheel notch zooms first and then matches no case in the switch, so it never fires or
// grabs.
void DemoApplication::onMouseButton(int button, int state, int x, int y) {
    const bool pressed = state == input::kPressed;
    orbitCamera.recordButton(button, pressed, x, y);
    readModifiers();
    // Each notch of the wheel zooms as PAGE UP (up) and PAGE DOWN (down) do.
    if (pressed && button == input::kWheelUpButton)
        zoomIn();
    else if (pressed && button == input::kWheelDownButton)
        zoomOut();
    // Only a press stops here. A release goes on even while the camera follows the mouse, so that
    // a grab begun earlier is still let go.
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
            // grab takes the world by reference, so a null pointer must not get past this point.
            if (dynamicsWorld == nullptr)
                break;
            // A press while a grab is held (a lost release) drops the old one first, so that no
            // grab constraint is left behind in the world.
            releaseGrab();
            mouseGrabber.grab(*dynamicsWorld, orbitCamera, rayTo);
            break;
        case input::kMiddleButton:
        default:
            break;
    }
}

// The grabbed point is moved first, with the camera as it stood when the motion arrived; only then
// does the camera take the motion and get placed.
void DemoApplication::onMouseMotion(int x, int y) {
    mouseGrabber.dragTo(orbitCamera, x, y);
    orbitCamera.dragTo(x, y);
    placeCamera();
}

void DemoApplication::onDisplay() {}

// Draws in layers: the scene, then drawOverScene, then the text. It does not swap the buffers,
// which is left to the caller. Without a world it only sets the graphics state and places the
// camera.
void DemoApplication::renderFrame() {
    initGraphics();
    placeCamera();

    if (dynamicsWorld != nullptr) {
        drawScene(frameScene());
        drawOverScene();

        int x = kProfileLeft;
        int y = kProfileTop;
        beginTextOverlay();
        // Until the first reshape (and at a zero height) there is no pixel space to print in.
        const int width = orbitCamera.getScreenWidth();
        const int height = orbitCamera.getScreenHeight();
        const bool sized = width > 0 && height > 0;
        // A set DBG_NoHelpText bit hides the text. textBottom then keeps the value of the last
        // frame that printed it.
        if (!(debugKeyTable.getDebugMode() & btIDebugDraw::DBG_NoHelpText) && sized) {
            beginOverlayProjection(width, height);
            drawProfileOverlay(x, y, kProfileLineStep);
            // drawProfileOverlay takes y by reference and moves it down line by line, so y is now
            // the baseline below the last line.
            textBottom = y;
            endOverlayProjection();
            // The overlay replaced the camera's projection with a pixel one, so the camera is
            // placed again.
            placeCamera();
        }
        endTextOverlay();
    }

    placeCamera();
}

void DemoApplication::runIdleFrame() {
    if (!idle) {
        stepMeasuredFrame();
    } else {
        onDisplay();
    }
}

void DemoApplication::stepMeasuredFrame() {
    frameMicros = frameClock->frameMicros();
    stepAndRender();
}

void DemoApplication::setViewDistance(float distance) {
    orbitCamera.setViewDistance(distance);
}

// Needs a world, and room in it (see hasRoomForBodies); neither is checked here. The body and its
// motion state are allocated here and not freed by this class, and the shape is used by pointer,
// so it must outlive the body.
btRigidBody* DemoApplication::createRigidBody(float mass, const btTransform& startTransform,
                                              btCollisionShape* shape) {
    btVector3 localInertia(0, 0, 0);
    // Mass 0 makes a static body, which needs no inertia. Skipping the call also matters for
    // triangle mesh shapes, which cannot compute one.
    if (mass != 0.f)
        shape->calculateLocalInertia(mass, localInertia);
    auto* motionState = new btDefaultMotionState(startTransform);
    btRigidBody::btRigidBodyConstructionInfo info(mass, motionState, shape, localInertia);
    auto* body = new btRigidBody(info);
    useDesignBodyDefaults(*body);
    body->setContactProcessingThreshold(contactThreshold);
    // The body is added once it is fully set up; the library picks its static or dynamic collision
    // group at this point.
    dynamicsWorld->addRigidBody(body);
    return body;
}

bool DemoApplication::hasRoomForBodies(int count, const char* action) const {
    if (dynamicsWorld == nullptr)
        return false;
    const int present = dynamicsWorld->getNumCollisionObjects();
    const int capacity = kMaxBodies;
    // Every collision object counts, not just rigid bodies. With 16383 present one more fits
    // (16384), while two are refused.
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
    // Comes after the placement, so this placement uses the distance as zoomed, and a raised
    // distance shows from the next placement on.
    orbitCamera.raiseDistanceToFloor();
}

void DemoApplication::zoomOut() {
    orbitCamera.zoomOut();
    placeCamera();
}

// The base's onSpecialKey does not lead here; a derived class has to pass its keys on. A redisplay
// is posted for unmapped keys too.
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

int DemoApplication::profileTextBottom() const {
    // With 5 profiler lines this gives 20 + 20 * 5 = 120, the value that y reaches in renderFrame
    // after printing them.
    return kProfileTop + kProfileLineStep * profileOverlayLineCount(*profileIterator);
}

void DemoApplication::requestWindowPicture() {
    if (replaying || !drawsFrames)
        return;
    windowPictures.requestPicture();
}

// The size is that of the last reshape. The pixels are read inside the callback, so only if take
// calls it, and it must do so before returning, as the callback refers to this function's locals.
void DemoApplication::takeRequestedPictures() {
    const int width = orbitCamera.getScreenWidth();
    const int height = orbitCamera.getScreenHeight();
    windowPictures.take([&] { return readBackBuffer(width, height); });
}

bool DemoApplication::dumpWorld(const char* path) const {
    std::string error;
    return dumpWorld(path, error);
}

// Without a world it returns false silently and leaves error as the caller passed it; a failed
// write fills error and is also reported on standard error.
bool DemoApplication::dumpWorld(const char* path, std::string& error) const {
    if (dynamicsWorld == nullptr)
        return false;
    if (writeWorldDump(dynamicsWorld, path, error))
        return true;
    std::fprintf(stderr, "joint6dof: cannot write the world dump \"%s\": %s\n", path,
                 error.c_str());
    return false;
}
