/*
 * Guards GLUT calls with a started flag, and those that act on a window also with a check for a
 * current one, so handlers can run without either.
 */
#include "app/GlutSession.h"

#include <GL/freeglut.h>

namespace glut_session {
namespace {
bool sessionStarted = false;
int offlineModifiers = 0;
bool overridden = false;
int overridingModifiers = 0;
}  // namespace

void markStarted() {
    sessionStarted = true;
}
bool started() {
    return sessionStarted;
}

int modifiers() {
    // The override wins even in a live session, so a replay is not disturbed by keys really held.
    if (overridden)
        return overridingModifiers;
    if (!sessionStarted)
        return offlineModifiers;
    const int held = glutGetModifiers();
    // freeglut returns -1 when asked outside an input callback; as a bit set that would read as
    // every modifier held.
    return held < 0 ? 0 : held;
}

void postRedisplay() {
    if (sessionStarted && glutGetWindow() != 0)
        glutPostRedisplay();
}

void leaveMainLoop() {
    if (sessionStarted)
        glutLeaveMainLoop();
}

void swapBuffers() {
    if (sessionStarted && glutGetWindow() != 0)
        glutSwapBuffers();
}

void reshapeWindow(int width, int height) {
    if (sessionStarted && glutGetWindow() != 0)
        glutReshapeWindow(width, height);
}

void setOfflineModifiers(int held) {
    offlineModifiers = held;
}

void overrideModifiers(int held) {
    overridden = true;
    overridingModifiers = held;
}

void endModifierOverride() {
    overridden = false;
}

}  // namespace glut_session
