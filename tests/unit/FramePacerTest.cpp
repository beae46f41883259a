// The pacer's schedule: frames start at whole multiples of 1/60 s from the run's start, however
// long each took, and a frame late by a whole period starts the schedule again.

#include <gtest/gtest.h>

#include "session/FramePacer.h"

namespace {

constexpr long long kMs = 1000000;  // nanoseconds

TEST(FramePacer, FramesStartOnAnAbsoluteScheduleNotAPeriodAfterTheLastFrame) {
    FramePacer pacer;
    pacer.restart(1000 * kMs);
    // Frames that take 5, 12 and 16 ms: each next frame still starts on the 1/60 s grid.
    EXPECT_EQ(pacer.nextStart(1000 * kMs), 1000 * kMs);
    EXPECT_EQ(pacer.nextStart(1005 * kMs), 1000 * kMs + 16666666);
    EXPECT_EQ(pacer.nextStart(1016666666 + 12 * kMs), 1000 * kMs + 33333333);
    EXPECT_EQ(pacer.nextStart(1033333333 + 16 * kMs), 1000 * kMs + 50000000);
    // A frame seen a little late (less than a period) starts at once on the old grid: the next
    // one is not moved.
    EXPECT_EQ(pacer.nextStart(1000 * kMs + 70 * kMs), 1000 * kMs + 66666666);
    EXPECT_EQ(pacer.nextStart(1000 * kMs + 75 * kMs), 1000 * kMs + 83333333);
    // Sixty frames from the start make one second exactly.
    FramePacer second;
    second.restart(0);
    long long start = 0;
    for (int i = 0; i <= 60; ++i)
        start = second.nextStart(start);
    EXPECT_EQ(start, FramePacer::kSecond);
}

TEST(FramePacer, AFrameLateByAWholePeriodIsNotHurriedAndTheScheduleStartsFromIt) {
    FramePacer pacer;
    pacer.restart(0);
    EXPECT_EQ(pacer.nextStart(0), 0);
    // The first frame took 40 ms: the second starts at once, and the third 1/60 s after it,
    // not back-to-back to catch up.
    EXPECT_EQ(pacer.nextStart(40 * kMs), 40 * kMs);
    EXPECT_EQ(pacer.nextStart(41 * kMs), 40 * kMs + 16666666);
}

// A replay at 1/4 or 1/2: frames 4/60 or 2/60 s apart, on an exact schedule that starts again
// at the frame after each change; late by a whole such period, a frame starts it again.
TEST(FramePacer, FramesTicksApartKeepTheirOwnExactSchedule) {
    struct Case {
        int ticks;
        long long second;     // the start of the frame after the first one, from the first
        long long fifteenth;  // and of the fifteenth
    };
    const Case cases[] = {
        {4, 66666666, FramePacer::kSecond}, {2, 33333333, 500000000}, {1, 16666666, 250000000}};
    FramePacer pacer;
    pacer.restart(0);
    long long now = pacer.nextStart(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        pacer.setTicksApart(c.ticks);
        const long long origin = now + 10 * kMs;
        EXPECT_EQ(pacer.nextStart(origin), origin) << "the change starts the schedule again";
        EXPECT_EQ(pacer.nextStart(origin + kMs), origin + c.second);
        long long start = origin + c.second;
        for (int frame = 2; frame <= 15; ++frame)
            start = pacer.nextStart(start);
        EXPECT_EQ(start, origin + c.fifteenth);
        // Late by less than its period: on the schedule; by a whole period: from itself.
        EXPECT_EQ(pacer.nextStart(start + c.second - 1), start + c.second);
        const long long late = start + 3 * c.second + 1;
        EXPECT_EQ(pacer.nextStart(late), late);
        now = late;
    }
}

TEST(FramePacer, TheFirstFrameOfARunStartsAtOnce) {
    FramePacer pacer;
    EXPECT_EQ(pacer.nextStart(123 * kMs), 123 * kMs);
    EXPECT_EQ(pacer.nextStart(124 * kMs), 123 * kMs + 16666666);
}

}  // namespace
