#pragma once

#include "session/FramePacer.h"
#include "session/InputEvent.h"

class DemoApplication;
class SessionRecorder;
class SessionReplay;

// What happens between GLUT's callbacks and the application: a recorder, when one is given, opens
// its file as the loop starts, with the window open, and records every input event before its
// handler runs; a replay plays its recording frame by
// frame from the idle callback while live input is held back (only 'q' and closing the window
// get through), and afterwards the program goes on live, or with `check` ends with the replay's
// result. With pacing, a running world's frames start on FramePacer's schedule; a paused world
// has no idle callback at all and is drawn again only after an event (or an expose, or 's').
class SessionLoop {
public:
    struct Options {
        bool pacing = true;
        SessionRecorder* recorder = nullptr;
        SessionReplay* replay = nullptr;
        bool check = false;  // end with the replay: its checkStatus, or 1 at its first difference
    };

    SessionLoop(DemoApplication& application, Options options);

    // GLUT's idle function as the binding registers it; the loop registers and removes it. Called
    // once the window is open, before the main loop: opens the recording and draws the first frame.
    void start(void (*idleFunction)());
    void input(const InputEvent& event);
    void idle();
    void display();
    void closed();
    // The main loop has returned: the recorder writes the session's end.
    void finish();

    bool replaying() const { return replay != nullptr; }
    int exitStatus() const { return status; }

private:
    void frame();
    void replayFrame();
    void endReplay();
    void drawWithoutStep();
    void afterInput();
    void updateIdleFunction();

    DemoApplication& application;
    Options options;
    SessionReplay* replay;
    FramePacer pacer;
    void (*idleFunction)() = nullptr;
    bool idleRegistered = false;
    bool ended = false;
    int status = 0;
    // The live window's size while a replay holds the live reshape back (-1: none arrived).
    int liveWidth = -1;
    int liveHeight = -1;
};
