#pragma once

#include <memory>
#include <string>

class SessionApplication;
class SessionPlatform;
class SessionRecorder;
class SessionReplay;

// Going back in a session: the application is built anew (SessionApplication::rebuild) and a
// recording played into it up to a frame as a replay without a window plays it, every frame
// stepped or placed and none drawn; the time it took is kept for the status line.
class SessionRewind {
public:
    SessionRewind(SessionApplication& application, SessionPlatform& platform);
    ~SessionRewind();

    // Plays `replay`, from where it stands, until `frame` steps are played (or its end): nothing
    // is drawn meanwhile. The frame's own events (those before its step) are left to play.
    void fastForward(SessionReplay& replay, long long frame);

    // A replay: the application built anew and `replay` played from its start to `frame`.
    // False when the application cannot be built anew.
    bool replayTo(SessionReplay& replay, long long frame);

    // A live session: the application built anew and the session that `recorder` keeps played
    // into it up to `frame`; the kept session, and the recorder's file, then hold that course
    // alone and the recorder goes on from there. False, with the reason in `why`, when the
    // application cannot be built anew or the kept session does not reach `frame`.
    bool goLiveFrom(SessionRecorder& recorder, long long frame, std::string& why);

    // The wall-clock seconds of the last rebuild and fast-forward.
    double lastSeconds() const { return seconds; }

    SessionRewind(const SessionRewind&) = delete;
    SessionRewind& operator=(const SessionRewind&) = delete;

private:
    SessionApplication& application;
    SessionPlatform& platform;
    // The last live jump's replay: the application may use the sets of animations it holds.
    std::unique_ptr<SessionReplay> played;
    double seconds = 0;
};
