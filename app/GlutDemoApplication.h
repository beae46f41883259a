#pragma once

#include "app/DemoApplication.h"

// The part of the framework that talks to GLUT: swapping buffers (after the pictures asked for
// are read from the back buffer) and reading the modifier keys.
class GlutDemoApplication : public DemoApplication {
public:
    void swapFrame() override;
    void readModifiers() override;
};
