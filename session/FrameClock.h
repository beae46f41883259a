#pragma once

// Where a frame's length comes from: the whole microseconds since the last reading, before the
// frame step clamps them. The wall clock in a live run (WallFrameClock), the recording in a
// replay, anything a test likes in-process.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual unsigned int frameMicros() = 0;
    // True for a recording's replay: the session's actions happen as recorded, and nothing the
    // live session wrote out (a save of the workbench's keyframes) is written again.
    virtual bool replays() const { return false; }
};
