#pragma once

class DemoApplication;

// The one application object that every GLUT callback forwards to.
extern DemoApplication* currentApplication;

// Opens the window, sets up OpenGL, registers the callbacks, draws one frame and runs GLUT's main
// loop. Returns 0 once the loop has ended (window closed, or 'q').
int runGlutApplication(int argc, char** argv, int width, int height, const char* title,
                       DemoApplication* application);
