#pragma once

// Starts the frames of a running world on an absolute schedule of kFramesPerSecond: frame k of a
// run starts at the run's start plus k / kFramesPerSecond seconds, however long the frames before
// it took, so the frames average exactly the world's step rate. A frame that is late by a whole
// period or more starts at once and the schedule starts again from it: slow frames are not
// hurried, the world then runs slower (as the frame step's clamp makes it). Times are
// nanoseconds on the monotonic clock.
class FramePacer {
public:
    static constexpr long long kFramesPerSecond = 60;
    static constexpr long long kSecond = 1000000000;

    // The next frame starts at `now` (a run starts, or the world resumes).
    void restart(long long now);
    // Frames start `ticks` / kFramesPerSecond seconds apart from the next one on (a replay played
    // slower than real time); 1 unless set.
    void setTicksApart(int ticks);
    // When the next frame should start, seen at `now`, and moves the schedule on by one frame.
    long long nextStart(long long now);

    // Sleeps until the next frame's start and moves the schedule on.
    void waitForFrame();
    static long long monotonicNow();

private:
    long long origin = -1;  // start of the run's schedule, -1 before the first frame
    long long frame = 0;    // frames of this schedule started so far
    long long ticksApart = 1;
};
