/*
 * Rebuilds the application and runs a replay into it with drawing off, so that it arrives at an
 * earlier frame. replayTo reruns an existing replay, while goLiveFrom makes one from the
 * recorder's kept session, then cuts that session and moves the recorder to the same frame. Both
 * go through fastForward and store the time taken.
 */
#include "session/SessionRewind.h"

#include <chrono>
#include <climits>

#include "session/KeptSession.h"
#include "session/RecordingFormat.h"
#include "session/SessionApplication.h"
#include "session/SessionRecorder.h"
#include "session/SessionReplay.h"

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

SessionRewind::SessionRewind(SessionApplication& application, SessionPlatform& platform)
    : application(application), platform(platform) {}

SessionRewind::~SessionRewind() = default;

void SessionRewind::fastForward(SessionReplay& replay, long long frame) {
    // The drawing setting found here is put back at the end, while the replay stays the time
    // source.
    const bool drew = application.drawing();
    application.setDrawsFrames(false);
    application.useTimeSource(replay);
    while (replay.framesPlayed() < frame) {
        const SessionReplay::Frame next = replay.playToFrame();
        if (next == SessionReplay::Frame::Step) {
            application.setFrameMicros(replay.frameMicros());
            application.stepAndRender();
        } else if (next == SessionReplay::Frame::Draw) {
            application.drawWithoutStep();
        } else {
            break;  // the end
        }
    }
    application.setDrawsFrames(drew);
}

bool SessionRewind::replayTo(SessionReplay& replay, long long frame) {
    const auto start = std::chrono::steady_clock::now();
    if (!application.rebuild())
        return false;
    replay.restart();
    fastForward(replay, frame);
    seconds = secondsSince(start);
    return true;
}

bool SessionRewind::goLiveFrom(SessionRecorder& recorder, long long frame, std::string& why) {
    KeptSession* kept = recorder.keptSession();
    if (kept == nullptr || frame > kept->frames()) {
        why = kept == nullptr
                  ? "no session is kept"
                  : "the session is kept up to frame " + std::to_string(kept->frames()) + " only";
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    Recording recording;
    // Parsed before the rebuild, so a session that does not parse leaves the running application
    // as it was.
    if (!recording_format::parse(kept->savedBefore(frame), "the kept session", recording, why))
        return false;
    auto replay = std::make_unique<SessionReplay>(std::move(recording), application, platform);
    // The recorder reads the application's wall clock, unless it was given another.
    const bool applicationClock = &recorder.clock() == &application.liveClock();
    // The clocks are compared before this call because rebuilding gives the application a clock of
    // its own.
    if (!application.rebuild()) {
        why = "the world cannot be built anew";
        return false;
    }
    if (applicationClock)
        recorder.useClock(application.liveClock());
    fastForward(*replay, LLONG_MAX);
    // Moving the pointer leaves the replay and its animation sets at their address; the previous
    // jump's replay is freed only now, after the rebuild.
    played = std::move(replay);
    // Cut first, because resumeAt replaces the recorder's file with the kept session.
    kept->cutAt(frame);
    recorder.resumeAt(frame);
    seconds = secondsSince(start);
    return true;
}
