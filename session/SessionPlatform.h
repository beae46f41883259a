#pragma once

// The few calls of the window system that a session makes, behind a small interface so that the
// session's loop runs in-process without one: the GLUT binding implements it (app/GlutBinding.h).
class SessionPlatform {
public:
    virtual ~SessionPlatform() = default;

    // Registers the loop's idle function, or removes it: without one, nothing happens between
    // events.
    virtual void setIdleFunction(bool registered) = 0;
    // Makes the main loop return once the current callback is over.
    virtual void leaveMainLoop() = 0;
    // Asks for a display callback.
    virtual void postRedisplay() = 0;
    // Asks for the window to take this size.
    virtual void reshapeWindow(int width, int height) = 0;
    // While set, the handlers read `held` as the modifier keys (input::kShift, kCtrl, kAlt)
    // instead of the keyboard's: a replay plays its events with their recorded modifiers.
    virtual void overrideModifiers(int held) = 0;
    virtual void endModifierOverride() = 0;
};
