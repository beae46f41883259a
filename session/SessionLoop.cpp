#include "session/SessionLoop.h"

#include <cstdio>

#include "session/FramePictures.h"
#include "session/PlaybackControl.h"
#include "session/SessionApplication.h"
#include "session/SessionPlatform.h"
#include "session/SessionRecorder.h"
#include "session/SessionReplay.h"

SessionLoop::SessionLoop(SessionApplication& application, SessionPlatform& platform,
                         Options options)
    : application(application), platform(platform), options(options), replay(options.replay) {}

SessionLoop::Mode SessionLoop::mode() const {
    if (replay != nullptr)
        return Mode::Replaying;
    if (options.replay != nullptr)
        return Mode::ReplayEnded;
    return options.recorder != nullptr ? Mode::Recording : Mode::Live;
}

FrameClock& SessionLoop::timeSource() {
    switch (mode()) {
        case Mode::Replaying:
            return *replay;
        case Mode::Recording:
            return *options.recorder;
        case Mode::Live:
        case Mode::ReplayEnded:
            break;
    }
    return application.liveClock();
}

void SessionLoop::chooseTimeSource() {
    application.useTimeSource(timeSource());
    application.setReplaying(replaying());
}

void SessionLoop::start() {
    // The recording's file is created only now that the window is open: a program that cannot
    // open its window (GLUT ends it then) leaves the file as it was.
    if (options.recorder != nullptr && !options.recorder->open())
        options.recorder = nullptr;
    chooseTimeSource();
    updateIdleFunction();
    // The first frame is stepped and drawn before the main loop starts.
    frame();
}

void SessionLoop::updateIdleFunction() {
    const bool wanted =
        !ended && (replaying() ? !playbackHolds() : !options.pacing || !application.paused());
    if (wanted == idleRegistered)
        return;
    idleRegistered = wanted;
    if (wanted)
        pacer.restart(FramePacer::monotonicNow());
    platform.setIdleFunction(wanted);
}

void SessionLoop::input(const InputEvent& live) {
    if (ended)
        return;
    InputEvent event = live;
    if (replaying()) {
        if (event.endsSession()) {
            ended = true;
            platform.leaveMainLoop();
        } else if (event.kind == InputEvent::Kind::Reshape) {
            liveWidth = event.values[0];
            liveHeight = event.values[1];
        } else if (takePlaybackInput(event)) {
            updateIdleFunction();
            // Held, nothing draws unless asked: the frame is drawn again with what changed.
            if (playbackHolds()) {
                showPlayback(false);
                application.drawWithoutStep();
            }
        }
        return;
    }
    application.claimInput(event);
    if (options.recorder != nullptr)
        options.recorder->input(event);
    if (event.endsSession())
        ended = true;
    application.deliverInput(event);
    afterInput();
}

void SessionLoop::afterInput() {
    if (ended || !options.pacing)
        return;
    updateIdleFunction();
    // Paused, nothing draws unless asked: whatever the event changed is shown now.
    if (application.paused())
        platform.postRedisplay();
}

void SessionLoop::idle() {
    frame();
}

void SessionLoop::frame() {
    if (replaying()) {
        replayFrame();
        return;
    }
    if (application.paused()) {
        drawWithoutStep();
        return;
    }
    if (options.pacing)
        pacer.waitForFrame();
    step();
}

void SessionLoop::step() {
    application.setFrameMicros(timeSource().frameMicros());
    application.stepAndRender();
    takePanelChanges();
}

void SessionLoop::drawWithoutStep() {
    if (options.recorder != nullptr)
        options.recorder->drew();
    application.drawWithoutStep();
    takePanelChanges();
}

void SessionLoop::takePanelChanges() {
    // The panel's changes come from the frame's drawing, after its events: each reaches the world
    // as an event of its own, recorded before it is delivered. A replay plays the recorded ones
    // (its panel is fed no input, and what it made would be dropped here).
    InputEvent change;
    while (application.takePanelChange(change))
        input(change);
}

void SessionLoop::display() {
    // A replay draws its recorded frames only: a frame drawn between the events of one would
    // place the camera where the recorded session did not. A held playback has played its frame
    // whole: that frame is drawn again.
    if (ended || (replaying() && !playbackHolds()))
        return;
    if (replaying()) {
        application.drawWithoutStep();
        return;
    }
    drawWithoutStep();
}

void SessionLoop::replayFrame() {
    if (ended) {
        // Over: a 'q', or a checked replay that ended in its first frame, before the main loop
        // began, whose start forgot the request to leave it.
        platform.leaveMainLoop();
        return;
    }
    const PlaybackControl::Next how = playbackNext();
    if (how == PlaybackControl::Next::Hold) {
        // Paused: the frame played last stays, drawn, until a key of the playback.
        drawFrames(true);
        updateIdleFunction();
        showPlayback(false);
        application.drawWithoutStep();
        return;
    }
    drawFrames(how != PlaybackControl::Next::Skip);
    if (how == PlaybackControl::Next::Show) {
        pacer.setTicksApart(options.playback != nullptr ? options.playback->ticksPerShownFrame()
                                                        : 1);
        pacer.waitForFrame();
    }
    const SessionReplay::Frame next = replay->playToFrame();
    if (next == SessionReplay::Frame::Step || next == SessionReplay::Frame::Draw) {
        // A frame played without drawing (--from, a jump) is counted but has no picture.
        if (options.frames != nullptr && how != PlaybackControl::Next::Skip) {
            const std::string path = options.frames->pathFor(replayFrames);
            if (!path.empty())
                application.pictureNextFrame(path);
        }
        ++replayFrames;
    }
    showPlayback(next == SessionReplay::Frame::Step);
    if (next == SessionReplay::Frame::Step)
        step();
    else if (next == SessionReplay::Frame::Draw)
        drawWithoutStep();
    if (options.playback != nullptr)
        options.playback->played(how, next == SessionReplay::Frame::Step,
                                 FramePacer::monotonicNow());
    if (options.check && replay->failed()) {
        endSession(1);
        return;
    }
    if (next == SessionReplay::Frame::None)
        endReplay();
}

void SessionLoop::endSession(int exitStatus) {
    status = exitStatus;
    ended = true;
    platform.leaveMainLoop();
}

void SessionLoop::endReplay() {
    drawFrames(true);
    application.showPlayback("");
    replay->sayHowItEnded();
    if (options.check || !options.liveAfterReplay || options.frames != nullptr) {
        const int replayStatus = options.check ? replay->checkStatus() : 0;
        const bool picturesLost = application.framePicturesNotWritten() > 0;
        endSession(replayStatus == 0 && picturesLost ? 1 : replayStatus);
        return;
    }
    // Live from here on, at the window's own size.
    replay = nullptr;
    std::fprintf(stderr, "joint6dof: the replay has ended, the program goes on live\n");
    chooseTimeSource();
    if (liveWidth >= 0 &&
        (liveWidth != application.windowWidth() || liveHeight != application.windowHeight()))
        application.resize(liveWidth, liveHeight);
    updateIdleFunction();
    platform.postRedisplay();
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

PlaybackControl::Next SessionLoop::playbackNext() {
    if (options.playback != nullptr)
        return options.playback->next(replay->framesPlayed(), replay->nextFrameSteps(),
                                      FramePacer::monotonicNow());
    return options.pacing && replay->nextFrameSteps() ? PlaybackControl::Next::Show
                                                      : PlaybackControl::Next::ShowNow;
}

bool SessionLoop::playbackHolds() {
    return replaying() && playbackNext() == PlaybackControl::Next::Hold;
}

bool SessionLoop::takePlaybackInput(const InputEvent& event) {
    if (options.playback == nullptr)
        return false;
    if (options.playback->takeKey(event, replay->framesPlayed()))
        return true;
    // What only changes the window's overlays (the status line) reaches the application.
    if (!application.showsOverlaysOnly(event))
        return false;
    application.deliverInput(event);
    return true;
}

void SessionLoop::drawFrames(bool drawn) {
    if (drawn == drawing)
        return;
    drawing = drawn;
    application.setDrawsFrames(drawn);
    if (!drawn) {
        undrawnWidth = application.windowWidth();
        undrawnHeight = application.windowHeight();
        return;
    }
    // A size that a recorded reshape set while nothing was drawn reaches the drawing now.
    if (application.windowWidth() != undrawnWidth || application.windowHeight() != undrawnHeight)
        application.resize(application.windowWidth(), application.windowHeight());
}

void SessionLoop::showPlayback(bool steps) {
    if (options.playback != nullptr)
        application.showPlayback(
            options.playback->statusText(replay->framesPlayed() + (steps ? 1 : 0)));
}
