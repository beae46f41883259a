#include "session/SessionLoop.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "session/FileReplacement.h"
#include "session/FramePictures.h"
#include "session/KeptSession.h"
#include "session/PlaybackControl.h"
#include "session/SessionApplication.h"
#include "session/SessionPlatform.h"
#include "session/SessionRecorder.h"
#include "session/SessionReplay.h"
#include "session/SessionRewind.h"

SessionLoop::SessionLoop(SessionApplication& application, SessionPlatform& platform,
                         Options options)
    : application(application),
      platform(platform),
      options(options),
      replay(options.replay),
      rewind(std::make_unique<SessionRewind>(application, platform)) {}

SessionLoop::~SessionLoop() = default;

SessionLoop::Mode SessionLoop::mode() const {
    if (replay != nullptr)
        return Mode::Replaying;
    if (options.replay != nullptr)
        return keptAfterReplay ? Mode::Recording : Mode::ReplayEnded;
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
    if (options.recorder != nullptr && !options.recorder->open() &&
        options.recorder->keptSession() == nullptr)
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
    if (event.kind == InputEvent::Kind::Reshape) {
        liveWidth = event.values[0];
        liveHeight = event.values[1];
    }
    bool pressed = false;
    const session_keys::Key key = session_keys::keyOf(event, pressed);
    if (replaying()) {
        if (event.endsSession()) {
            ended = true;
            platform.leaveMainLoop();
        } else if (key == session_keys::Key::Back || key == session_keys::Key::ToStart) {
            sessionKey(key, pressed);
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
    if (key != session_keys::Key::None) {
        sessionKey(key, pressed);
        return;
    }
    application.claimInput(event);
    if (mode() == Mode::Recording) {
        options.recorder->input(event);
        // F12's picture is taken live only: a mark says where, as INSERT's save has one.
        if (session_keys::asksForPicture(event))
            options.recorder->mark("picture");
    }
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
    if (mode() == Mode::Recording)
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
    // Live from here on, at the window's own size, kept from the replayed records on.
    const SessionReplay& played = *replay;
    replay = nullptr;
    if (options.recorder != nullptr && options.recorder->keptSession() != nullptr) {
        options.recorder->keepFrom(played.played(), played.framesPlayed());
        keptAfterReplay = true;
    }
    std::fprintf(stderr, "joint6dof: the replay has ended, the program goes on live\n");
    chooseTimeSource();
    if (liveWidth >= 0 &&
        (liveWidth != application.windowWidth() || liveHeight != application.windowHeight())) {
        if (keptAfterReplay)
            resizeLive();  // recorded, as the window's own change
        else
            application.resize(liveWidth, liveHeight);
    }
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

void SessionLoop::resizeLive() {
    InputEvent reshape;
    reshape.kind = InputEvent::Kind::Reshape;
    reshape.values[0] = liveWidth;
    reshape.values[1] = liveHeight;
    input(reshape);
}

void SessionLoop::recordMark(const char* name) {
    if (mode() == Mode::Recording)
        options.recorder->mark(name);
}

void SessionLoop::sessionKey(session_keys::Key key, bool pressed) {
    const int bit = 1 << int(key);
    if (!pressed) {
        // '[' and '{' are one key, with SHIFT or without: SHIFT let go first, the release of '{'
        // comes as '['s.
        const int jumps = 1 << int(session_keys::Key::Back) | 1 << int(session_keys::Key::ToStart);
        heldSessionKeys &= ~(key == session_keys::Key::Save ? bit : jumps);
        return;
    }
    if ((heldSessionKeys & bit) != 0)
        return;  // a held key's repeat
    heldSessionKeys |= bit;
    switch (key) {
        case session_keys::Key::Save:
            saveSession();
            break;
        case session_keys::Key::Back:
            goBack(session_keys::kBackFrames);
            break;
        case session_keys::Key::ToStart:
            goBack(-1);
            break;
        case session_keys::Key::None:
            break;
    }
}

void SessionLoop::tell(const std::string& line, const std::string& notice) {
    std::fprintf(stderr, "joint6dof: %s\n", line.c_str());
    application.showNotice(notice);
}

void SessionLoop::saveSession() {
    SessionRecorder* recorder = options.recorder;
    if (recorder == nullptr || recorder->keptSession() == nullptr || mode() != Mode::Recording) {
        tell("this session is not kept: INSERT saves nothing", "nothing to save");
        return;
    }
    recordMark("save");
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::string name = std::string("joint6dof-session-") + stamp + ".txt";
    std::string error;
    const long long frames = recorder->frames();
    if (replaceFile(name, recorder->savedText(), error))
        tell("the session so far (" + std::to_string(frames) + " frames) is saved to " + name,
             "session saved to " + name);
    else
        tell("cannot save the session to " + name + ": " + error + "; the program goes on",
             "cannot save the session: " + error);
}

void SessionLoop::goBack(long long frames) {
    char took[64];
    if (replaying()) {
        const long long now = replay->framesPlayed();
        const long long target = frames < 0 ? 0 : std::max(0LL, now - frames);
        if (!rewind->replayTo(*replay, target)) {
            tell("the world cannot be built anew: the replay goes on", "cannot go back");
            return;
        }
        std::snprintf(took, sizeof took, "back to frame %lld in %.2f s", target,
                      rewind->lastSeconds());
        chooseTimeSource();
        pacer.restart(FramePacer::monotonicNow());
        tell(std::string("replay ") + took, took);
        return;
    }
    SessionRecorder* recorder = options.recorder;
    if (recorder == nullptr || mode() != Mode::Recording) {
        tell("this session is not kept: it cannot go back", "cannot go back");
        return;
    }
    const long long now = recorder->frames();
    const long long target = frames < 0 ? 0 : std::max(0LL, now - frames);
    std::string why;
    if (!rewind->goLiveFrom(*recorder, target, why)) {
        tell("cannot go back to frame " + std::to_string(target) + ": " + why, "cannot go back");
        return;
    }
    chooseTimeSource();
    std::snprintf(took, sizeof took, "back to frame %lld in %.2f s", target, rewind->lastSeconds());
    tell(std::string(took) + ", live from there", took);
    // The window keeps its size: the world built anew learns it as a recorded event.
    if (liveWidth >= 0 &&
        (liveWidth != application.windowWidth() || liveHeight != application.windowHeight()))
        resizeLive();
    pacer.restart(FramePacer::monotonicNow());
    updateIdleFunction();
    platform.postRedisplay();
}
