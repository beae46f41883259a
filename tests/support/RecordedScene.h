#pragma once

#include <string>

#include "app/DemoSession.h"
#include "app/GlutBinding.h"
#include "session/SessionLoop.h"
#include "session/SessionRecorder.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

// A live session of the real scene in-process, without drawing, unpaced and recorded into
// s.txt of a temporary folder (the working folder meanwhile); a test drives it through `loop`.
struct RecordedScene {
    RecordedScene() {
        session.setDrawsFrames(false);
        opened = recorder.open();
    }
    std::string recordingPath() const { return folder.path() + "/s.txt"; }

    TemporaryFolder folder;
    SceneUnderTest scene;
    DemoSession session{scene.stage};
    SessionRecorder recorder{session, scene.stage.liveFrameClock(), recordingPath()};
    SessionLoop loop{session, glutPlatform(), SessionLoop::Options{false, &recorder}};
    bool opened = false;  // whether the recording's file was made
};
