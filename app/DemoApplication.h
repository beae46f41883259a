// DemoApplication, the framework base class.
#pragma once

#include <LinearMath/btQuickprof.h>
#include <LinearMath/btVector3.h>

#include <string>

#include "app/DebugKeys.h"
#include "app/DumpOutcome.h"
#include "app/Grabber.h"
#include "app/OrbitCamera.h"
#include "pictures/WindowPictures.h"
#include "render/FrameRenderer.h"
#include "session/FrameClock.h"
#include "session/WallFrameClock.h"

class btCollisionShape;
class btDynamicsWorld;
class btRigidBody;
class btTransform;
class GL_ShapeDrawer;
class ProfileIterator;
struct AnimationSet;
struct InputEvent;

// The framework base: camera, input, stepping, picking, shooting and rendering of one physics
// world. The program binds exactly one object of a derived class to GLUT (see GlutBinding.h).
// Its parts hold the state of the camera (OrbitCamera), of the mouse's grab and shots (Grabber)
// and of the debug-draw mode (DebugKeys); its operations hand the events on to them, and the parts
// call nothing back. The only calls that come back up are those of the class tree itself: this
// class reaches its derived classes through the virtual operations they override (stepAndRender,
// resetScene, readModifiers, ...) and they call its base versions and createRigidBody, so this
// file and the stage's files (scene/) call each other by design.
class DemoApplication {
public:
    // Broadphase capacity of the world: the sweep-and-prune broadphase is asked for this many
    // handles and adds its sentinel handle on top of them, so this many collision objects fit.
    static constexpr int kBroadphaseHandles = 16384;
    static constexpr int kMaxBodies = kBroadphaseHandles;

    DemoApplication();

    // Virtual operations, in their fixed slot order.
    virtual void releaseGrab();
    virtual ~DemoApplication();
    virtual void setupPhysics() = 0;
    virtual void initGraphics();
    virtual void placeCamera();
    virtual void stepAndRender() = 0;
    virtual void resetScene();
    virtual void setShotShape();
    virtual void fireBox(const btVector3& destination);
    virtual void onKey(unsigned char key, int x, int y);
    virtual void onKeyUp(unsigned char key, int x, int y);
    virtual void onSpecialKey(int key, int x, int y);
    virtual void onSpecialKeyUp(int key, int x, int y);
    virtual void onReshape(int width, int height);
    virtual void onMouseButton(int button, int state, int x, int y);
    virtual void onMouseMotion(int x, int y);
    virtual void onDisplay();
    virtual void renderFrame();
    virtual void swapFrame() = 0;
    virtual void readModifiers() = 0;
    // The animations that the application's keys start, as a recording keeps them: null for its
    // built-in ones, a set that lives until the program ends otherwise.
    virtual const AnimationSet* animationsInUse() const { return nullptr; }
    // The set that a replay's recording holds, from now on.
    virtual void useAnimations(const AnimationSet*) {}
    // What a frame draws over the scene, before its text, with the camera's matrices current:
    // nothing here.
    virtual void drawOverScene() {}
    // The workbench panel, which the stage has: a live event that it may take (sets `panel`), the
    // changes it made in the last frame (false: none left), and one such change as it reaches the
    // world (PanelControls.h), live or replayed.
    virtual void claimInput(InputEvent&) {}
    virtual bool takePanelChange(InputEvent&) { return false; }
    virtual void onPanelControl(int, float) {}
    // A line for the status line: nothing here.
    virtual void showNotice(const std::string&) {}
    // Frames are drawn again after a stretch without (a jump back played without drawing).
    virtual void drawingResumed() {}

    // The idle work: steps a measured frame and draws, or only draws while paused.
    void runIdleFrame();
    // One frame of frameClock's microseconds, read once and handed to stepAndRender in
    // frameMicros: the single step of 's', and the idle work's step.
    void stepMeasuredFrame();
    void setViewDistance(float distance);

    btRigidBody* createRigidBody(float mass, const btTransform& startTransform,
                                 btCollisionShape* shape);

    // Whether the broadphase has room for `count` more bodies. When it has not, prints one line
    // naming `action` on standard error and returns false; the caller then adds nothing.
    bool hasRoomForBodies(int count, const char* action) const;

    // The camera steps; each places the camera afterwards (through placeCamera).
    void turnLeft();
    void turnRight();
    void tiltUp();
    void tiltDown();
    void zoomIn();
    void zoomOut();
    void handleSpecialKey(int key, int x, int y);

    // What a frame draws (render/ draws it), from the fields below and the debug-draw mode.
    FrameScene frameScene() const;
    // The profiler's current level as text from (x, y) down, lineStep pixels a line.
    void drawProfileOverlay(int& x, int& y, int lineStep);
    // The baseline 20 pixels below the profiler's last line, as the next frame draws it (what
    // textBottom is once it is drawn).
    int profileTextBottom() const;

    // F12: a picture of the next frame drawn, to a new joint6dof-YYYYMMDD-HHMMSS.png in the
    // working folder (WindowPictures.h). Taken live only: while a replay plays, the recorded key
    // asks for nothing (a replay's pictures come from --frames).
    void requestWindowPicture();
    // What the frame was asked to picture, from its back buffer: called once the frame's scene
    // and overlays are drawn, right before its buffers swap.
    void takeRequestedPictures();

    // Writes the whole world to `path` (see WorldDump.h); '=' writes "testFile.bullet".
    bool dumpWorld(const char* path) const;
    // The same, also handing back why a dump was not written (empty without a world).
    bool dumpWorld(const char* path, std::string& error) const;

    // Fields, in declaration order.
    ProfileIterator* profileIterator = nullptr;
    btClock stepClock;
    // The microseconds of the frame that stepAndRender steps: the session's loop reads its time
    // source once a frame and stores them here before it calls stepAndRender.
    unsigned int frameMicros = 0;
    // The session's time source, for the steps that the application takes itself
    // (stepMeasuredFrame): stepClock's reading until a session hands in another (the recorder,
    // the replay), or a test does.
    FrameClock* frameClock = &wallClock;
    // Off when no GL context exists (a replay without a window): frames then place the camera
    // and draw nothing, and a window size change sets the camera's size alone.
    bool drawsFrames = true;
    btDynamicsWorld* dynamicsWorld = nullptr;
    bool idle = false;
    GL_ShapeDrawer* shapeDrawer = nullptr;
    bool shadowsEnabled = false;
    btVector3 sunDirection{1000, -2000, 1000};
    // How the frame counts the shadow volumes; the benchmark and the tests switch it to compare.
    ShadowPasses shadowPasses = ShadowPasses::Fastest;
    bool cutShadowVolumes = true;
    float contactThreshold = 1e18f;
    // What the last '=' did, for the status line.
    DumpOutcome lastDump;
    // On while a replay plays (the session sets it): keys that act outside the world, such as
    // F12's picture, are then not acted on.
    bool replaying = false;
    // Where a replay in a window is, for the status line; empty otherwise.
    std::string playbackStatus;
    // The baseline below the profiler's last line (20 pixels below it) in the last frame drawn.
    int textBottom = 0;

    // The wall clock that frameClock starts on.
    FrameClock& liveFrameClock() { return wallClock; }

    // The parts.
    OrbitCamera& camera() { return orbitCamera; }
    const OrbitCamera& camera() const { return orbitCamera; }
    Grabber& grabber() { return mouseGrabber; }
    const Grabber& grabber() const { return mouseGrabber; }
    DebugKeys& debugKeys() { return debugKeyTable; }
    const DebugKeys& debugKeys() const { return debugKeyTable; }
    WindowPictures& pictures() { return windowPictures; }
    const WindowPictures& pictures() const { return windowPictures; }

    DemoApplication(const DemoApplication&) = delete;
    DemoApplication& operator=(const DemoApplication&) = delete;

private:
    WallFrameClock wallClock{stepClock};
    OrbitCamera orbitCamera;
    Grabber mouseGrabber;
    DebugKeys debugKeyTable;
    WindowPictures windowPictures;
};
