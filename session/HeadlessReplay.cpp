/*
 * Plays a replay by calling the session loop's idle() until the loop is over, with drawing and
 * pacing turned off, then returns the loop's exit status.
 */
#include "session/HeadlessReplay.h"

#include "session/SessionApplication.h"
#include "session/SessionLoop.h"

int replayWithoutWindow(SessionApplication& application, SessionPlatform& platform,
                        SessionReplay& replay, bool check) {
    application.setDrawsFrames(false);
    SessionLoop::Options options;
    options.pacing = false;
    options.replay = &replay;
    options.check = check;
    options.liveAfterReplay = false;
    SessionLoop loop(application, platform, options);
    loop.start();
    while (!loop.over())
        loop.idle();
    return loop.exitStatus();
}
