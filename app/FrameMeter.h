// How fast frames come and how fast the world steps, over the last second of wall time.
#pragma once

#include <deque>

class FrameMeter {
public:
    // A frame drawn at `wallMicros` (any clock that only goes forward).
    void recordFrame(double wallMicros);
    // `steps` substeps of the world taken at `wallMicros`.
    void recordSteps(double wallMicros, int steps);

    // Over the frames and steps of the last second before the latest frame; 0 until two frames
    // have been recorded.
    double frameMilliseconds() const;
    double framesPerSecond() const;
    double stepsPerSecond() const;

private:
    static constexpr double kWindowMicros = 1e6;
    void forgetBefore(double wallMicros);

    std::deque<double> frames;
    std::deque<double> stepTimes;
};
