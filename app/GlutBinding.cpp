/*
 * Joins GLUT to the session loop in both directions. The input callbacks pack their arguments into
 * an InputEvent and pass it to the current SessionLoop, while idle, display and close call the
 * loop directly; the loop's own requests come back through a SessionPlatform that forwards them to
 * GLUT. The callbacks registered here carry no user pointer, so they reach the loop through a
 * file-level pointer, which runGlutApplication sets before it registers them and clears once the
 * main loop has returned.
 */
#include "app/GlutBinding.h"

#include <GL/freeglut.h>

#include <initializer_list>

#include "app/DemoApplication.h"
#include "app/DemoSession.h"
#include "app/GlutSession.h"
#include "app/InputCodes.h"
#include "app/KeyRepeat.h"
#include "app/WindowClass.h"
#include "session/InputEvent.h"
#include "session/SessionKeys.h"
#include "session/SessionLoop.h"
#include "session/SessionPlatform.h"

DemoApplication* currentApplication = nullptr;

// The callbacks hand GLUT's codes on unchanged; the program's names for them are GLUT's values.
static_assert(input::kKeyF1 == GLUT_KEY_F1 && input::kKeyF6 == GLUT_KEY_F6 &&
              input::kKeyF12 == GLUT_KEY_F12);
static_assert(input::kKeyLeft == GLUT_KEY_LEFT && input::kKeyUp == GLUT_KEY_UP &&
              input::kKeyRight == GLUT_KEY_RIGHT && input::kKeyDown == GLUT_KEY_DOWN);
static_assert(input::kKeyPageUp == GLUT_KEY_PAGE_UP && input::kKeyPageDown == GLUT_KEY_PAGE_DOWN &&
              input::kKeyHome == GLUT_KEY_HOME && input::kKeyEnd == GLUT_KEY_END);
static_assert(input::kShift == GLUT_ACTIVE_SHIFT && input::kCtrl == GLUT_ACTIVE_CTRL &&
              input::kAlt == GLUT_ACTIVE_ALT);
static_assert(session_keys::kSave == GLUT_KEY_INSERT);
static_assert(input::kLeftButton == GLUT_LEFT_BUTTON &&
              input::kMiddleButton == GLUT_MIDDLE_BUTTON &&
              input::kRightButton == GLUT_RIGHT_BUTTON && input::kPressed == GLUT_DOWN);

namespace {

// Null except while runGlutApplication runs. Apart from closeCallback the callbacks use it
// unchecked, so it must be set before GLUT can call them.
SessionLoop* currentLoop = nullptr;

// Every input callback becomes one InputEvent; GLUT reports modifiers with keys and buttons only.
void deliver(InputEvent::Kind kind, std::initializer_list<int> values, bool withModifiers) {
    InputEvent event;
    event.kind = kind;
    int i = 0;
    // The values are positional, in the order GLUT passes them: a left press at (40, 60) becomes
    // 0, 0, 40, 60, with button and state first.
    for (int value : values)
        event.values[i++] = value;
    event.modifiers = withModifiers ? glut_session::modifiers() : 0;
    currentLoop->input(event);
}

void keyboardCallback(unsigned char key, int x, int y) {
    deliver(InputEvent::Kind::Key, {key, x, y}, true);
}
void keyboardUpCallback(unsigned char key, int x, int y) {
    deliver(InputEvent::Kind::KeyUp, {key, x, y}, true);
}
void specialCallback(int key, int x, int y) {
    deliver(InputEvent::Kind::Special, {key, x, y}, true);
}
void specialUpCallback(int key, int x, int y) {
    deliver(InputEvent::Kind::SpecialUp, {key, x, y}, true);
}
void reshapeCallback(int width, int height) {
    deliver(InputEvent::Kind::Reshape, {width, height}, false);
}
void idleCallback() {
    currentLoop->idle();
}
void mouseCallback(int button, int state, int x, int y) {
    deliver(InputEvent::Kind::Mouse, {button, state, x, y}, true);
}
void motionCallback(int x, int y) {
    deliver(InputEvent::Kind::Motion, {x, y}, false);
}
void passiveMotionCallback(int x, int y) {
    deliver(InputEvent::Kind::PassiveMotion, {x, y}, false);
}
void displayCallback() {
    currentLoop->display();
}
void closeCallback() {
    // A close reported while no loop is current is ignored.
    if (currentLoop != nullptr)
        currentLoop->closed();
}

class GlutPlatform : public SessionPlatform {
public:
    void setIdleFunction(bool registered) override {
        // glutIdleFunc before glutInit would end the program, so the request is dropped until a
        // session has started. A null function unregisters the idle callback, and GLUT then waits
        // for events instead of spinning.
        if (glut_session::started())
            glutIdleFunc(registered ? idleCallback : nullptr);
    }
    void leaveMainLoop() override { glut_session::leaveMainLoop(); }
    void postRedisplay() override { glut_session::postRedisplay(); }
    void reshapeWindow(int width, int height) override {
        glut_session::reshapeWindow(width, height);
    }
    void overrideModifiers(int held) override { glut_session::overrideModifiers(held); }
    void endModifierOverride() override { glut_session::endModifierOverride(); }
};

}  // namespace

SessionPlatform& glutPlatform() {
    static GlutPlatform platform;
    return platform;
}

int runGlutApplication(int argc, char** argv, int width, int height, const char* title,
                       DemoApplication* application, SessionLoop* loop) {
    currentApplication = application;
    // The live session and loop are built even when the caller passes a loop, and then stay
    // unused. They live in this call's stack frame, so currentLoop must not keep pointing at them
    // after the return.
    DemoSession liveSession(*application);
    SessionLoop liveLoop(liveSession, glutPlatform(), SessionLoop::Options{});
    currentLoop = loop != nullptr ? loop : &liveLoop;
    glutInit(&argc, argv);
    // From here on glut_session hands its calls to GLUT, so glutInit has to come first.
    glut_session::markStarted();
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(width, height);
    glutCreateWindow(title);
    setWindowClass();
    reportHeldKeysAsHeld();
    // By default closing the window ends the process inside glutMainLoop; with this option the
    // main loop returns, so that finish and the exit status below are reached.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);

    // Needs the GL context that glutCreateWindow made current.
    application->initGraphics();

    glutKeyboardFunc(keyboardCallback);
    glutKeyboardUpFunc(keyboardUpCallback);
    glutSpecialFunc(specialCallback);
    glutSpecialUpFunc(specialUpCallback);
    glutReshapeFunc(reshapeCallback);
    // The idle callback is the loop's to register (SessionLoop::start).
    glutMouseFunc(mouseCallback);
    glutPassiveMotionFunc(passiveMotionCallback);
    glutMotionFunc(motionCallback);
    glutDisplayFunc(displayCallback);
    glutCloseFunc(closeCallback);

    currentLoop->start();

    glutMainLoop();
    currentLoop->finish();
    const int status = currentLoop->exitStatus();
    currentLoop = nullptr;
    return status;
}
