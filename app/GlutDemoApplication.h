#pragma once

#include "app/DemoApplication.h"

// The part of the framework that talks to GLUT: swapping buffers and reading the modifier keys.
class GlutDemoApplication : public DemoApplication {
public:
    void swapFrame() override;
    void readModifiers() override;
};
