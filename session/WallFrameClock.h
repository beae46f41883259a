#pragma once

#include "session/FrameClock.h"

class btClock;

// The live frame clock: the time on a btClock since the last reading, which restarts it.
class WallFrameClock : public FrameClock {
public:
    explicit WallFrameClock(btClock& clock) : clock(clock) {}
    unsigned int frameMicros() override;

private:
    btClock& clock;
};
