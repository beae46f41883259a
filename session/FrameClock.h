#pragma once

// Where a frame's length comes from: the whole microseconds since the last reading, before the
// frame step clamps them. The wall clock in a live run (WallFrameClock), the recording in a
// replay, anything a test likes in-process.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual unsigned int frameMicros() = 0;
};
