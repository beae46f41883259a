#pragma once

#include <memory>
#include <string>

#include "session/FramePacer.h"
#include "session/InputEvent.h"
#include "session/PlaybackControl.h"
#include "session/SessionKeys.h"

class FrameClock;
struct FramePictures;
class SessionApplication;
class SessionPlatform;
class SessionRecorder;
class SessionReplay;
class SessionRewind;

// What happens between the window's callbacks and the application: a recorder, when one is
// given, opens its file as the loop starts, with the window open, and records every input event
// before its handler runs; a replay plays its recording frame by frame from the idle callback
// while live input is held back (only 'q', closing the window and, with a PlaybackControl, the
// keys that drive the playback and the status line's get through), and afterwards
// the program goes on live, or with `check` ends with the replay's result. With pacing, a running
// world's frames start on FramePacer's schedule; a paused world has no idle callback at all and
// is drawn again only after an event (or an expose, or 's').
//
// Time: every frame that steps reads the session's time source once (timeSource: the live
// clock, the recorder, which reads the live clock, or the replay) and hands the microseconds to
// the application before its stepAndRender. The application's own steps (the single step key)
// read the same source, which the loop hands it whenever the mode changes.
//
// The session's own keys (SessionKeys.h) never reach the world nor a recording as keys: INSERT
// (live) records a `save` mark and writes the session that the recorder keeps to a file of its
// own; '[' and '{' go back, live or replaying (SessionRewind), and live the recorder then keeps
// the course taken from there.
class SessionLoop {
public:
    struct Options {
        bool pacing = true;
        SessionRecorder* recorder = nullptr;
        SessionReplay* replay = nullptr;
        bool check = false;  // end with the replay: its checkStatus, or 1 at its first difference
        // Off: the session ends with the replay (a replay without a window), as a checked one
        // does, but with the status 0.
        bool liveAfterReplay = true;
        // The replay's frames that become pictures (--frames); then the session ends with the
        // replay, with the status 1 when a picture could not be written.
        const FramePictures* frames = nullptr;
        // A replay in a window: the live keys that drive the playback (pause, step, speed, jump
        // forward) and the frames it shows; the status line says where the replay is.
        PlaybackControl* playback = nullptr;
    };
    enum class Mode { Live, Recording, Replaying, ReplayEnded };

    SessionLoop(SessionApplication& application, SessionPlatform& platform, Options options);
    ~SessionLoop();

    // Called once the window is open, before the main loop: opens the recording, registers the
    // idle function as the world needs it and draws the first frame.
    void start();
    void input(const InputEvent& event);
    void idle();
    void display();
    void closed();
    // The main loop has returned: the recorder writes the session's end.
    void finish();
    // A key that acts only live has acted (RecordingFormat.h's mark names, e.g. "picture"): a live
    // session records its mark, in the kept session and the file of --record; a replay nothing.
    void recordMark(const char* name);

    Mode mode() const;
    bool replaying() const { return mode() == Mode::Replaying; }
    // The session is over (a 'q', the window closed, a checked replay's end): the main loop is
    // left, or is being left.
    bool over() const { return ended; }
    int exitStatus() const { return status; }

private:
    FrameClock& timeSource();
    void chooseTimeSource();
    void frame();
    void step();
    void replayFrame();
    void endReplay();
    void endSession(int exitStatus);
    void drawWithoutStep();
    void takePanelChanges();
    void afterInput();
    void updateIdleFunction();
    // The playback's hooks: what it makes of the next recorded frame (without one: shown, paced
    // as the loop is), a live key it takes, the frames drawn or not, and the status line's text.
    PlaybackControl::Next playbackNext();
    bool playbackHolds();
    bool takePlaybackInput(const InputEvent& event);
    void drawFrames(bool drawn);
    void showPlayback(bool steps);
    // The session's keys (SessionKeys.h): a press acts, a held key's repeats and its release not.
    void sessionKey(session_keys::Key key, bool pressed);
    void saveSession();
    // Back `frames` frames (all of them: -1), live or replaying.
    void goBack(long long frames);
    void tell(const std::string& line, const std::string& notice);
    // The live window's size reaches the application as a live reshape (and is recorded).
    void resizeLive();

    SessionApplication& application;
    SessionPlatform& platform;
    Options options;
    SessionReplay* replay;
    FramePacer pacer;
    bool idleRegistered = false;
    bool ended = false;
    int status = 0;
    // The replay's frames taken so far, as FramePictures counts them.
    long long replayFrames = 0;
    // The live window's size while a replay holds the live reshape back (-1: none arrived).
    int liveWidth = -1;
    int liveHeight = -1;
    // Whether the replay's frames are drawn, and the window's size when they stopped being drawn.
    bool drawing = true;
    int undrawnWidth = 0;
    int undrawnHeight = 0;
    std::unique_ptr<SessionRewind> rewind;
    int heldSessionKeys = 0;
    // A replay that went on live: the recorder keeps the session from the replayed records on.
    bool keptAfterReplay = false;
};
