/*
 * Keeps the wall times of recent frames and world steps in two queues and averages them over the
 * span from the oldest kept frame to the newest.
 */
#include "app/FrameMeter.h"

void FrameMeter::recordFrame(double wallMicros) {
    frames.push_back(wallMicros);
    forgetBefore(wallMicros - kWindowMicros);
}

void FrameMeter::recordSteps(double wallMicros, int steps) {
    for (int i = 0; i < steps; ++i)
        stepTimes.push_back(wallMicros);
    forgetBefore(wallMicros - kWindowMicros);
}

void FrameMeter::forgetBefore(double wallMicros) {
    // The oldest frame stays as the window's start, so that the span covers whole frames.
    while (frames.size() > 2 && frames[1] <= wallMicros)
        frames.pop_front();
    // Steps taken at or before the oldest frame fall outside the measured span and would inflate
    // the rate.
    while (!stepTimes.empty() && !frames.empty() && stepTimes.front() <= frames.front())
        stepTimes.pop_front();
}

double FrameMeter::frameMilliseconds() const {
    if (frames.size() < 2)
        return 0;
    // n frames bound n - 1 periods: 61 frames spread over 1,000,000 microseconds give 1000 / 60 =
    // 16.67 ms.
    return (frames.back() - frames.front()) / 1000.0 / double(frames.size() - 1);
}

double FrameMeter::framesPerSecond() const {
    const double milliseconds = frameMilliseconds();
    return milliseconds > 0 ? 1000.0 / milliseconds : 0;
}

double FrameMeter::stepsPerSecond() const {
    if (frames.size() < 2 || frames.back() <= frames.front())
        return 0;
    return double(stepTimes.size()) * 1e6 / (frames.back() - frames.front());
}
