#pragma once

class DemoApplication;
class SessionLoop;
class SessionPlatform;

// The one application object that every GLUT callback forwards to.
extern DemoApplication* currentApplication;

// Opens the window, sets up OpenGL, registers the callbacks, draws one frame and runs GLUT's main
// loop. Every callback goes through `loop` (a live loop with pacing when null), which records,
// replays and paces. Returns 0 once the loop has ended (window closed, or 'q'), or the loop's
// exit status (a replay's check).
int runGlutApplication(int argc, char** argv, int width, int height, const char* title,
                       DemoApplication* application, SessionLoop* loop = nullptr);

// The session's calls of the window system, made to GLUT; the idle function it registers runs
// the loop's idle frame. Before GLUT is initialised (a replay without a window, the in-process
// tests) only its modifier override does anything.
SessionPlatform& glutPlatform();
