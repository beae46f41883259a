/*
 * Returns the time between calls by reading a btClock and restarting it.
 */
#include "session/WallFrameClock.h"

#include <LinearMath/btQuickprof.h>

unsigned int WallFrameClock::frameMicros() {
    const auto micros = static_cast<unsigned int>(clock.getTimeMicroseconds());
    clock.reset();
    return micros;
}
