#include "session/SessionLoop.h"

#include <GL/freeglut.h>

#include <cstdio>

#include "app/DemoApplication.h"
#include "session/SessionRecorder.h"
#include "session/SessionReplay.h"

SessionLoop::SessionLoop(DemoApplication& application, Options options)
    : application(application), options(options), replay(options.replay) {}

void SessionLoop::start(void (*idle)()) {
    // The recording's file is created only now that the window is open: a program that cannot
    // open its window (GLUT ends it then) leaves the file as it was.
    if (options.recorder != nullptr) {
        if (options.recorder->open())
            application.frameClock = options.recorder;
        else
            options.recorder = nullptr;
    }
    idleFunction = idle;
    updateIdleFunction();
    // The first frame is stepped and drawn before the main loop starts.
    frame();
}

void SessionLoop::updateIdleFunction() {
    const bool wanted = !ended && (replaying() || !options.pacing || !application.idle);
    if (wanted == idleRegistered)
        return;
    idleRegistered = wanted;
    if (wanted)
        pacer.restart(FramePacer::monotonicNow());
    glutIdleFunc(wanted ? idleFunction : nullptr);
}

void SessionLoop::input(const InputEvent& event) {
    if (ended)
        return;
    if (replaying()) {
        if (event.endsSession()) {
            ended = true;
            glutLeaveMainLoop();
        } else if (event.kind == InputEvent::Kind::Reshape) {
            liveWidth = event.values[0];
            liveHeight = event.values[1];
        }
        return;
    }
    if (options.recorder != nullptr)
        options.recorder->input(event);
    if (event.endsSession())
        ended = true;
    deliverInput(application, event);
    afterInput();
}

void SessionLoop::afterInput() {
    if (ended || !options.pacing)
        return;
    updateIdleFunction();
    // Paused, nothing draws unless asked: whatever the event changed is shown now.
    if (application.idle)
        glutPostRedisplay();
}

void SessionLoop::idle() {
    if (replaying()) {
        replayFrame();
        return;
    }
    frame();
}

void SessionLoop::frame() {
    if (replaying()) {
        replayFrame();
        return;
    }
    if (application.idle) {
        drawWithoutStep();
        return;
    }
    if (options.pacing)
        pacer.waitForFrame();
    application.stepAndRender();
}

void SessionLoop::drawWithoutStep() {
    if (options.recorder != nullptr)
        options.recorder->drew();
    application.onDisplay();
}

void SessionLoop::display() {
    // A replay draws its recorded frames only: a frame drawn besides them would place the
    // camera where the recorded session did not.
    if (replaying() || ended)
        return;
    drawWithoutStep();
}

void SessionLoop::replayFrame() {
    if (ended) {
        // Over: a 'q', or a checked replay that ended in its first frame, before the main loop
        // began, whose start forgot the request to leave it.
        glutLeaveMainLoop();
        return;
    }
    if (options.pacing && replay->nextFrameSteps())
        pacer.waitForFrame();
    const bool played = replay->playFrame();
    if (options.check && replay->failed()) {
        status = 1;
        ended = true;
        glutLeaveMainLoop();
        return;
    }
    if (!played)
        endReplay();
}

void SessionLoop::endReplay() {
    replay->sayHowItEnded();
    if (options.check) {
        status = replay->checkStatus();
        ended = true;
        glutLeaveMainLoop();
        return;
    }
    // Live from here on, at the window's own size.
    replay = nullptr;
    std::fprintf(stderr, "joint6dof: the replay has ended, the program goes on live\n");
    application.frameClock = &application.liveFrameClock();
    if (liveWidth >= 0 && (liveWidth != application.camera().getScreenWidth() ||
                           liveHeight != application.camera().getScreenHeight()))
        application.onReshape(liveWidth, liveHeight);
    updateIdleFunction();
    glutPostRedisplay();
}

void SessionLoop::closed() {
    if (ended)
        return;
    ended = true;
    if (options.recorder != nullptr && !replaying())
        options.recorder->closed();
}

void SessionLoop::finish() {
    if (options.recorder != nullptr)
        options.recorder->finish();
}
