#pragma once

#include <string>

#include "session/FrameClock.h"
#include "session/Recording.h"

class SessionApplication;
class SessionPlatform;

// Plays a recording into the application, line by line: the recorded events go to the handlers
// with their recorded modifiers, and it is the session's time source, so every step (the loop's
// frames and the steps of the handlers) takes the recorded microseconds. Each recorded checksum is
// compared with the world as the replay reaches it; the first that differs, or a frame the replay
// takes where the recording has none (or leaves out one it has), is said once on standard error and
// marks the replay failed. A recording cut off (no end record) is played as far as it goes: a check
// it ends with is compared without taking its frame, and a step asked for past its end is none.
// Neither the 'q' that ended the recorded session nor the window's close is played. The recorded
// sets of animations go to the application where the recording has them, so a replay needs no
// animation file. In a window,
// a recorded size change resizes the window too.
class SessionReplay : public FrameClock {
public:
    SessionReplay(Recording recording, SessionApplication& application, SessionPlatform& platform);

    // What the next frame of the recording is: one that steps (its microseconds are the next
    // frameMicros), one drawn without a step, the end record (compared with the world), or none,
    // once the whole recording has been played.
    enum class Frame { Step, Draw, End, None };
    // Plays the events up to the next frame and says what that frame is; the caller takes it.
    Frame playToFrame();
    // Whether the next line to play steps the world (the pacing waits for such frames).
    bool nextFrameSteps() const;
    bool finished() const { return position >= recording.lines.size(); }

    unsigned int frameMicros() override;
    bool replays() const override { return true; }
    // From the recording's first line again, as if nothing had been played (a jump back: the
    // application is built anew first).
    void restart();

    bool failed() const { return failure; }
    long long framesPlayed() const { return steps; }
    int checksCompared() const { return checks; }
    const Recording& played() const { return recording; }
    // "FILE: N frames replayed, M checksums agree" (and where a recording cut off stops), or the
    // first difference.
    std::string summary() const;
    // Says the summary on standard error once the replay is over, unless it differed: that was
    // said when it happened.
    void sayHowItEnded() const;
    // The exit status of a checked replay: 0 for a whole recording (up to its end record) whose
    // checksums all agree, 1 for a difference, 2 for one that agrees as far as it goes but was
    // cut off.
    int checkStatus() const;

private:
    void playInput(const RecordLine& line);
    void compare(const RecordLine& line);
    void diverge(const std::string& what);
    int lineNumber() const;

    Recording recording;
    SessionApplication& application;
    SessionPlatform& platform;
    size_t position = 0;
    long long steps = 0;
    int checks = 0;
    bool failure = false;
    std::string firstDifference;
};
