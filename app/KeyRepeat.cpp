#include "app/KeyRepeat.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>

bool reportHeldKeysAsHeld() {
    // GLUT keeps its display connection to itself; the GL context it made current uses it.
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr)
        return false;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display, True, &supported);
    return supported;
}
