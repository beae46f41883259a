#include "app/GlutBinding.h"

#include <GL/freeglut.h>

#include "app/DemoApplication.h"
#include "app/GlutSession.h"

DemoApplication* currentApplication = nullptr;

namespace {

void keyboardCallback(unsigned char key, int x, int y) { currentApplication->onKey(key, x, y); }
void keyboardUpCallback(unsigned char key, int x, int y) { currentApplication->onKeyUp(key, x, y); }
void specialCallback(int key, int x, int y) { currentApplication->onSpecialKey(key, x, y); }
void specialUpCallback(int key, int x, int y) { currentApplication->onSpecialKeyUp(key, x, y); }
void reshapeCallback(int width, int height) { currentApplication->onReshape(width, height); }
void idleCallback() { currentApplication->runIdleFrame(); }
void mouseCallback(int button, int state, int x, int y) {
    currentApplication->onMouseButton(button, state, x, y);
}
void motionCallback(int x, int y) { currentApplication->onMouseMotion(x, y); }
void displayCallback() { currentApplication->onDisplay(); }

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
