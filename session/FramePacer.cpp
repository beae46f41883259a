/*
 * Computes each frame's start from a fixed origin and sleeps until that absolute time; a negative
 * origin makes the next frame begin a new schedule.
 */
#include "session/FramePacer.h"

#include <cerrno>
#include <ctime>

void FramePacer::restart(long long now) {
    origin = now;
    frame = 0;
}

void FramePacer::setTicksApart(int ticks) {
    if (ticks == ticksApart)
        return;
    ticksApart = ticks;
    origin = -1;  // the schedule starts again at the next frame
}

long long FramePacer::nextStart(long long now) {
    if (origin < 0)
        restart(now);
    // Multiplying before dividing keeps rounding from adding up: one tick apart, frame 1 starts
    // 16666666 ns after the origin and frame 60 exactly 1000000000.
    long long start = origin + frame * ticksApart * kSecond / kFramesPerSecond;
    if (now - start >= ticksApart * kSecond / kFramesPerSecond) {
        restart(now);
        start = now;
    }
    ++frame;
    return start;
}

long long FramePacer::monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * kSecond + now.tv_nsec;
}

void FramePacer::waitForFrame() {
    const long long start = nextStart(monotonicNow());
    timespec until{};
    until.tv_sec = time_t(start / kSecond);
    until.tv_nsec = long(start % kSecond);
    // The deadline is absolute, so sleeping again after a signal does not lengthen the wait.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}
