#pragma once

#include <cstdio>
#include <string>

#include "session/FrameClock.h"
#include "session/InputEvent.h"
#include "session/Recording.h"

class KeptSession;
class SessionApplication;

// Writes a session to a recording (RecordingFormat.h) as it happens: every input event before
// its handler runs, every frame with the clock's microseconds (it is the session's time source,
// and reads the live clock), a checksum of the world every kChecksumEveryFrames frames, and
// the end; and the application's animations (when they are not its built-in ones) after the
// header and again before the first record after each change, so that a replay plays the
// records the session played. Each line goes to the file at once, so a crash or a kill leaves every
// whole line before it. A write that fails is said once on standard error; the recording stops
// there and the program goes on.
//
// With a KeptSession, every record after the header also goes to it, file or not (an empty path:
// none): the session so far, which a save writes whole (savedText) and a jump back cuts
// (resumeAt).
class SessionRecorder : public FrameClock {
public:
    SessionRecorder(SessionApplication& application, FrameClock& liveClock, std::string path,
                    KeptSession* kept = nullptr);
    ~SessionRecorder() override;

    // Creates (or replaces) the file and writes the header; false (said on standard error) when
    // it cannot, and false without a path. Nothing touches the file before this; once it is open,
    // it stays open.
    bool open();

    void input(const InputEvent& event);
    unsigned int frameMicros() override;  // a frame that steps
    void drew();                          // a frame drawn without a step
    void closed();                        // the window was closed
    // The session ended: writes the end record with the world's checksum and closes the file.
    void finish();

    void mark(const char* name);  // a key that acts only live (RecordingFormat.h's mark names)

    bool recording() const { return file != nullptr; }
    long long frames() const { return steps; }
    KeptSession* keptSession() const { return kept; }
    // The clock the steps read, and another one (the application built anew has its own).
    FrameClock& clock() const { return *liveClock; }
    void useClock(FrameClock& clock) { liveClock = &clock; }
    // The kept session as a whole recording, with an end record of the world now.
    std::string savedText() const;
    // The kept session was cut back to frame `frame` (a jump back) and the world is as it was
    // there: the recorder goes on from that frame, and its file, when it has one, is replaced by
    // the kept session (at once, as a save writes) and goes on being written. False, said on
    // standard error, when the file cannot be replaced: the recording stops, its file as it was.
    bool resumeAt(long long frame);
    // A replay of `played` has ended after `frames` frames and the session goes on live: the kept
    // session becomes its records (without the end, the close and the key that ended it), and the
    // recorder goes on from there.
    void keepFrom(const Recording& played, long long frames);

    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

private:
    void write(const RecordLine& line);
    void write(const std::string& text, RecordLine::Type type);
    void writeFile(const std::string& text);
    RecordLine lineOf(RecordLine::Type type) const;
    // Writes the application's animations when they are not the ones written last.
    void writeAnimations();

    SessionApplication& application;
    FrameClock* liveClock;
    std::string path;
    std::FILE* file = nullptr;
    long long steps = 0;
    const AnimationSet* animationsWritten = nullptr;
    KeptSession* kept;
};
