#include "hud/FrameMeter.h"

void FrameMeter::recordFrame(double realMicros, double worldMicros) {
    frames.push_back({realMicros, worldMicros});
    realSum += realMicros;
    worldSum += worldMicros;
    // The newest frames that make up a second, and the one before them while it still reaches
    // into that second.
    while (frames.size() > 1 && realSum - frames.front().real >= kWindowMicros) {
        realSum -= frames.front().real;
        worldSum -= frames.front().world;
        frames.pop_front();
    }
}

void FrameMeter::clear() {
    frames.clear();
    realSum = worldSum = 0;
}

double FrameMeter::frameMilliseconds() const {
    return frames.empty() ? 0 : realSum / 1000.0 / double(frames.size());
}

double FrameMeter::framesPerSecond() const {
    return realSum > 0 ? double(frames.size()) * 1e6 / realSum : 0;
}

double FrameMeter::worldSpeed() const {
    return realSum > 0 ? worldSum / realSum : 0;
}
