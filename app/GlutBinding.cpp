#include "app/GlutBinding.h"

#include <GL/freeglut.h>

#include "app/DemoApplication.h"
#include "app/GlutSession.h"
#include "app/InputCodes.h"
#include "app/KeyRepeat.h"
#include "app/WindowClass.h"

DemoApplication* currentApplication = nullptr;

// The callbacks hand GLUT's codes on unchanged; the program's names for them are GLUT's values.
static_assert(input::kKeyF1 == GLUT_KEY_F1 && input::kKeyF6 == GLUT_KEY_F6);
static_assert(input::kKeyLeft == GLUT_KEY_LEFT && input::kKeyUp == GLUT_KEY_UP &&
              input::kKeyRight == GLUT_KEY_RIGHT && input::kKeyDown == GLUT_KEY_DOWN);
static_assert(input::kKeyPageUp == GLUT_KEY_PAGE_UP && input::kKeyPageDown == GLUT_KEY_PAGE_DOWN &&
              input::kKeyHome == GLUT_KEY_HOME && input::kKeyEnd == GLUT_KEY_END);
static_assert(input::kShift == GLUT_ACTIVE_SHIFT && input::kCtrl == GLUT_ACTIVE_CTRL &&
              input::kAlt == GLUT_ACTIVE_ALT);
static_assert(input::kLeftButton == GLUT_LEFT_BUTTON &&
              input::kMiddleButton == GLUT_MIDDLE_BUTTON &&
              input::kRightButton == GLUT_RIGHT_BUTTON && input::kPressed == GLUT_DOWN);

namespace {

void keyboardCallback(unsigned char key, int x, int y) {
    currentApplication->onKey(key, x, y);
}
void keyboardUpCallback(unsigned char key, int x, int y) {
    currentApplication->onKeyUp(key, x, y);
}
void specialCallback(int key, int x, int y) {
    currentApplication->onSpecialKey(key, x, y);
}
void specialUpCallback(int key, int x, int y) {
    currentApplication->onSpecialKeyUp(key, x, y);
}
void reshapeCallback(int width, int height) {
    currentApplication->onReshape(width, height);
}
void idleCallback() {
    currentApplication->runIdleFrame();
}
void mouseCallback(int button, int state, int x, int y) {
    currentApplication->onMouseButton(button, state, x, y);
}
void motionCallback(int x, int y) {
    currentApplication->onMouseMotion(x, y);
}
void displayCallback() {
    currentApplication->onDisplay();
}

}  // namespace

int runGlutApplication(int argc, char** argv, int width, int height, const char* title,
                       DemoApplication* application) {
    currentApplication = application;
    glutInit(&argc, argv);
    glut_session::markStarted();
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(width, height);
    glutCreateWindow(title);
    setWindowClass();
    reportHeldKeysAsHeld();
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);

    application->initGraphics();

    glutKeyboardFunc(keyboardCallback);
    glutKeyboardUpFunc(keyboardUpCallback);
    glutSpecialFunc(specialCallback);
    glutSpecialUpFunc(specialUpCallback);
    glutReshapeFunc(reshapeCallback);
    glutIdleFunc(idleCallback);
    glutMouseFunc(mouseCallback);
    glutPassiveMotionFunc(motionCallback);
    glutMotionFunc(motionCallback);
    glutDisplayFunc(displayCallback);

    application->runIdleFrame();

    glutMainLoop();
    return 0;
}
