#pragma once

// The handful of GLUT calls that the key, mouse and frame handlers make. Inside a running GLUT
// session they go to GLUT. Before GLUT is initialised (the in-process tests drive the application
// without a window) they do nothing, and the modifier keys read as whatever the test set.
namespace glut_session {

constexpr int kShift = 1;  // GLUT_ACTIVE_SHIFT
constexpr int kCtrl = 2;   // GLUT_ACTIVE_CTRL
constexpr int kAlt = 4;    // GLUT_ACTIVE_ALT

void markStarted();
bool started();

int modifiers();  // glutGetModifiers
void postRedisplay();
void leaveMainLoop();
void swapBuffers();

// Modifier keys reported while no GLUT session runs.
void setOfflineModifiers(int held);

}  // namespace glut_session
