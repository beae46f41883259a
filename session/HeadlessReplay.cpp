#include "session/HeadlessReplay.h"

#include "app/DemoApplication.h"
#include "session/SessionReplay.h"

int replayWithoutWindow(DemoApplication& application, SessionReplay& replay, bool check) {
    application.drawsFrames = false;
    application.frameClock = &replay;
    while (replay.playFrame()) {
        if (check && replay.failed())
            return 1;
    }
    replay.sayHowItEnded();
    return check ? replay.checkStatus() : 0;
}
