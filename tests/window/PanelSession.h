// A live session of the real scene in a window, through the program's loop and recorded, for the
// tests of the workbench panel: the panel's changes come from its widgets as ImGui sees the
// session's own events.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "app/DemoSession.h"
#include "app/GlutBinding.h"
#include "app/InputCodes.h"
#include "render/GLDebugDrawer.h"
#include "session/SessionLoop.h"
#include "session/SessionRecorder.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/window/GlWindow.h"

// Frames of 1/60 s, each a step of the world.
struct StepClock : FrameClock {
    unsigned int frameMicros() override { return 16667; }
};

// The session; `mouse` puts a left button's change at `at` through the loop.
class PanelSession : public ::testing::Test {
protected:
    void SetUp() override {
        sceneDebugDrawer.setDebugMode(0);
        ASSERT_TRUE(recorder.open());
    }
    void mouse(int state, std::pair<int, int> at) {
        InputEvent event;
        event.kind = InputEvent::Kind::Mouse;
        event.values[0] = input::kLeftButton;
        event.values[1] = state;
        event.values[2] = at.first;
        event.values[3] = at.second;
        loop.input(event);
    }

    TemporaryFolder folder;
    SceneInWindow scene;
    DemoSession session{scene.stage};
    StepClock clock;
    SessionRecorder recorder{session, clock, folder.path() + "/s.txt"};
    // Unpaced, recorded.
    SessionLoop loop{session, glutPlatform(), SessionLoop::Options{false, &recorder}};
};
