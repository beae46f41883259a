// How long the frames take and how fast they move the world, over the last second of the frames'
// own time.
#pragma once

#include <deque>

class FrameMeter {
public:
    // A frame that took `realMicros` (as the frame clock read it) and fed `worldMicros` to the
    // world (after the slow motion and the clamp to one step).
    void recordFrame(double realMicros, double worldMicros);
    // Forgets every frame (after a pause, whose time the next frame would carry).
    void clear();

    // Over the frames of the last second; 0 before the first frame.
    double frameMilliseconds() const;
    double framesPerSecond() const;
    // The world's time over real time: 1 at real time, 0.5 at half speed. The world takes its
    // time in whole fixed steps and keeps the rest for the next frame, so over a second it is
    // behind this by less than a step.
    double worldSpeed() const;

private:
    static constexpr double kWindowMicros = 1e6;
    struct Frame {
        double real, world;
    };
    std::deque<Frame> frames;
    double realSum = 0, worldSum = 0;
};
