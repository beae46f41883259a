// Slow motion: the share of real time that a frame feeds to the world.
#pragma once

#include <string>

// Steps through 1, 1/2, 1/4 and 1/8 of real time. The frame's microseconds are scaled before the
// world's clamp to 1/60 s, so the fixed step and the one substep a frame at most stay as they
// are; a frame longer than 1/30 s is still clamped at 1/2, so 1/2 only slows frames shorter than
// that (and 1/4 those shorter than 1/15 s, 1/8 those shorter than 2/15 s).
class SlowMotion {
public:
    // The next factor: 1 -> 1/2 -> 1/4 -> 1/8 -> 1.
    void next() { divisor = divisor >= kSlowest ? 1 : divisor * 2; }
    // The microseconds of a frame as the world is to see them.
    float scaled(float frameMicros) const { return frameMicros / float(divisor); }
    // 1 for real time, 2 for half speed, ...
    int getDivisor() const { return divisor; }
    // "1", "1/2", "1/4" or "1/8".
    std::string label() const { return divisor == 1 ? "1" : "1/" + std::to_string(divisor); }

private:
    static constexpr int kSlowest = 8;
    int divisor = 1;
};
