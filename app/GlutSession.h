#pragma once

// The handful of GLUT calls that the key, mouse and frame handlers make. Inside a running GLUT
// session they go to GLUT. Before GLUT is initialised (the in-process tests drive the application
// without a window) they do nothing, and the modifier keys read as whatever the test set.
namespace glut_session {

void markStarted();
bool started();

int modifiers();  // glutGetModifiers: the bits of input::kShift, kCtrl and kAlt
void postRedisplay();
void leaveMainLoop();
void swapBuffers();
void reshapeWindow(int width, int height);  // glutReshapeWindow

// Modifier keys reported while no GLUT session runs.
void setOfflineModifiers(int held);

// While set, modifiers() reports `held` instead of GLUT's (a replay plays recorded events).
void overrideModifiers(int held);
void endModifierOverride();

}  // namespace glut_session
