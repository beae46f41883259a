/*
 * Drives a replay in a plain loop, with the replay itself as the application's clock.
 */
#include "app/HeadlessReplay.h"

#include <cstdio>

#include "app/DemoApplication.h"
#include "app/SessionReplay.h"

int replayWithoutWindow(DemoApplication& application, SessionReplay& replay, bool check) {
    application.drawsFrames = false;
    application.frameClock = &replay;
    while (replay.playFrame()) {
        // A check stops at the first difference, without the summary.
        if (check && replay.failed())
            return 1;
    }
    std::fprintf(stderr, "joint6dof: %s\n", replay.summary().c_str());
    return check && replay.failed() ? 1 : 0;
}
