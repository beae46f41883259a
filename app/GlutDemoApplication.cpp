#include "app/GlutDemoApplication.h"

#include "app/GlutSession.h"

void GlutDemoApplication::swapFrame() { glut_session::swapBuffers(); }

void GlutDemoApplication::readModifiers() {
    const int held = glut_session::modifiers();
    modifierKeys = 0;
    if (held & glut_session::kAlt) modifierKeys |= 4;
    if (held & glut_session::kCtrl) modifierKeys |= 4;
    if (held & glut_session::kShift) modifierKeys |= 1;
}
