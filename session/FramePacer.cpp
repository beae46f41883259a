#include "session/FramePacer.h"

#include <cerrno>
#include <ctime>

void FramePacer::restart(long long now) {
    origin = now;
    frame = 0;
}

long long FramePacer::nextStart(long long now) {
    if (origin < 0)
        restart(now);
    long long start = origin + frame * kSecond / kFramesPerSecond;
    if (now - start >= kSecond / kFramesPerSecond) {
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
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}
