#include "app/GlutDemoApplication.h"

#include "app/GlutSession.h"
#include "app/InputCodes.h"

void GlutDemoApplication::swapFrame() {
    // The frame is whole in the back buffer: a picture asked for is read from there now.
    takeRequestedPictures();
    glut_session::swapBuffers();
}

void GlutDemoApplication::readModifiers() {
    const int held = glut_session::modifiers();
    int modifierKeys = 0;
    // ALT and CTRL fold into one mouse bit: SHIFT+CTRL, held as 3, becomes 1 | 4 = 5.
    if (held & input::kAlt)
        modifierKeys |= input::kMouseAltOrCtrl;
    if (held & input::kCtrl)
        modifierKeys |= input::kMouseAltOrCtrl;
    if (held & input::kShift)
        modifierKeys |= input::kMouseShift;
    camera().setModifierKeys(modifierKeys);
}
