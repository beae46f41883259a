#pragma once

#include <string>

class btDynamicsWorld;
struct AnimationSet;
class FrameClock;
struct InputEvent;

// What the session's loop, its recorder and its replay need of the application they run: its
// input handlers, its frame, its pause, its world (for the checksums), its window's size and its
// clocks. The framework implements it (app/DemoSession.h); the tests implement it as they like.
class SessionApplication {
public:
    virtual ~SessionApplication() = default;

    // Hands the event to the application's handler for its kind. The handlers read the modifier
    // keys themselves: a replay overrides what they read with the event's (SessionPlatform).
    virtual void deliverInput(const InputEvent& event) = 0;

    // The microseconds of the frame that the next stepAndRender steps, read from the session's
    // time source once a frame.
    virtual void setFrameMicros(unsigned int micros) = 0;
    // Steps the world by the frame's microseconds and draws the frame.
    virtual void stepAndRender() = 0;
    // Draws the frame without a step (or, when no frames are drawn, only places the camera).
    virtual void drawWithoutStep() = 0;
    // Whether the world is paused: frames are then drawn without a step.
    virtual bool paused() const = 0;

    // The world the checksums are taken of; null before it exists.
    virtual const btDynamicsWorld* world() const = 0;

    // The size the application knows of its window, and a change of it (as a reshape brings).
    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    virtual void resize(int width, int height) = 0;
    // Off where no GL context exists (a replay without a window).
    virtual void setDrawsFrames(bool draws) = 0;
    virtual bool drawing() const { return true; }

    // The wall clock of a live session.
    virtual FrameClock& liveClock() = 0;
    // The session's time source, for the steps that the application takes inside its own
    // handlers (a single step key): they read it, as the loop's frames do.
    virtual void useTimeSource(FrameClock& source) = 0;

    // The animations that the application's keys start, which the recorder writes whenever they
    // change: null for the application's own, built-in ones; otherwise a set that lives until the
    // program ends (a new one each time the application reads its animation file again).
    virtual const AnimationSet* animationsInUse() const { return nullptr; }
    // A recorded set, which the replay hands over where the recording has it; it lives as long as
    // the replay.
    virtual void useAnimations(const AnimationSet*) {}

    // A live event before it is recorded: a panel of the application's own may take a mouse
    // button's change (it sets the event's `panel`) and sees the pointer. Replayed events never
    // come here.
    virtual void claimInput(InputEvent&) {}
    // The changes that the panel made in the frame just drawn, one at a time, as Button and
    // Setting events for the loop to record and deliver; false when none is left.
    virtual bool takePanelChange(InputEvent&) { return false; }

    // On while a replay plays: the application then acts on no key that reaches outside the
    // world (a picture of the window), which only a live session does.
    virtual void setReplaying(bool) {}
    // The next frame drawn is written as a picture to `path` (a replay's --frames).
    virtual void pictureNextFrame(const std::string&) {}
    // The frames' pictures that could not be written so far.
    virtual int framePicturesNotWritten() const { return 0; }
    // A replay in a window: whether a live event changes nothing but what the overlays show (the
    // status line's key), so that it may reach the application while the replay plays; and the
    // playback's part of the status line ("replay frame 120 of 5000  speed 1"; empty: none).
    virtual bool showsOverlaysOnly(const InputEvent&) const { return false; }
    virtual void showPlayback(const std::string&) {}
    // A short line for the status line (what a save did, how long a jump took).
    virtual void showNotice(const std::string&) {}
    // Builds the application anew, as the program starts it for a replay: a new world with every
    // setting as at the start, the events and frames since then forgotten. The session's loop
    // then plays a recording into it (a jump back). False when the application cannot.
    virtual bool rebuild() { return false; }
};
