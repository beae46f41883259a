#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "animfiles/AnimationOptions.h"
#include "app/CommandLine.h"
#include "app/DemoSession.h"
#include "app/GlutBinding.h"
#include "app/Profiler.h"
#include "app/WorldDump.h"
#include "scene/StageHolder.h"
#include "session/FramePictures.h"
#include "session/HeadlessReplay.h"
#include "session/KeptSession.h"
#include "session/PlaybackControl.h"
#include "session/PrintableText.h"
#include "session/RecordingFormat.h"
#include "session/SessionLoop.h"
#include "session/SessionOptions.h"
#include "session/SessionRecorder.h"
#include "session/SessionReplay.h"

int main(int argc, char** argv) {
    // A file-size limit makes a write fail (a dump, a recording) instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Line-buffered, so that a pipe or a log sees every message as it is printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // --help and --version are answered before the world exists or GLUT sees the command line.
    if (answerCommandLine(argc, argv, stdout))
        return 0;

    // An animation file is read whole, and refused, before the world or a window exists.
    AnimationOptions animationOptions;
    std::string error;
    if (!takeAnimationOptions(argc, argv, animationOptions, error)) {
        std::fprintf(stderr, "joint6dof: %s (see joint6dof --help)\n",
                     printableText(error).c_str());
        return 1;
    }
    AnimationStart animations;
    const int animationStatus = startAnimationFiles(animationOptions, animations, stderr);
    if (animationStatus >= 0)
        return animationStatus;

    // A recording to replay is read whole, and refused, before the world or a window exists.
    SessionOptions options;
    options.dumpFile = kWorldDumpFile;
    if (!takeSessionOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "joint6dof: %s (see joint6dof --help)\n",
                     printableText(error).c_str());
        return 1;
    }
    Recording recording;
    if (!options.replayPath.empty()) {
        if (!recording_format::load(options.replayPath, recording, error, options.anyBuild)) {
            std::fprintf(stderr, "joint6dof: %s\n", error.c_str());
            return 1;
        }
        if (!fromWithinRecording(options, recording.steps(), error)) {
            std::fprintf(stderr, "joint6dof: %s (see joint6dof --help)\n",
                         printableText(error).c_str());
            return 1;
        }
        const std::string file = printableText(recording.file);
        if (!recording.otherBuild.empty())
            std::fprintf(stderr,
                         "joint6dof: %s: a recording of another build (%s) of this version, "
                         "replayed with --any-build; --check tells whether the world still "
                         "agrees\n",
                         file.c_str(), recording.otherBuild.c_str());
        if (recording.cutOffLine != 0)
            std::fprintf(stderr,
                         "joint6dof: %s:%d: the recording stops inside this line; the lines "
                         "before it are replayed\n",
                         file.c_str(), recording.cutOffLine);
        else if (!recording.complete())
            std::fprintf(stderr,
                         "joint6dof: %s:%d: the recording has no end record, it stops after "
                         "this line; every line is replayed\n",
                         file.c_str(), recording.lastLine());
    }

    if (animations.set != nullptr && !options.replayPath.empty()) {
        std::fprintf(stderr,
                     "joint6dof: --animations and --replay do not go together: a recording "
                     "holds the animations it ran with (see joint6dof --help)\n");
        return 1;
    }

    // The times that the profiler and the overlays show come, with --fixed-clock, from clocks
    // that move with the replay alone, so that a replay's frames look the same every time.
    if (options.fixedClock)
        ProfileManager::useFixedClock();
    // A jump back builds the stage anew as a replay starts it (StageHolder.h).
    StageHolder stages({!options.noWindow, animations.set, animations.watch, options.fixedClock});
    DemoSession session(stages.stage());
    session.setRebuild([&]() -> DemoApplication* {
        currentApplication = &stages.rebuild();
        return currentApplication;
    });
    std::unique_ptr<SessionReplay> replay;
    if (!options.replayPath.empty()) {
        replay = std::make_unique<SessionReplay>(std::move(recording), session, glutPlatform());
        if (options.noWindow)
            return replayWithoutWindow(session, glutPlatform(), *replay, options.check);
    }
    // A live session keeps its records in memory, for a save (INSERT) and the jumps back ('[',
    // '{'), recorded to a file too with --record; the loop opens the file once the window is open
    // (SessionLoop::start). After a replay in a window the session goes on live, kept from the
    // replayed records on.
    KeptSession kept;
    auto recorder =
        std::make_unique<SessionRecorder>(session, session.liveClock(), options.recordPath, &kept);

    FramePictures frames{options.framesFolder, options.every > 0 ? options.every : 1};
    // A replay in a window: its playback is driven by a few live keys.
    std::unique_ptr<PlaybackControl> playback;
    if (replay != nullptr)
        playback = std::make_unique<PlaybackControl>(
            replay->played().steps(), std::max(options.fromFrame, 0ll),
            options.pacing && options.framesFolder.empty());
    SessionLoop::Options loopOptions;
    // The frames' pictures come as fast as they are drawn: they do not depend on the pace.
    loopOptions.pacing = options.pacing && options.framesFolder.empty();
    loopOptions.frames = options.framesFolder.empty() ? nullptr : &frames;
    loopOptions.recorder = recorder.get();
    loopOptions.replay = replay.get();
    loopOptions.playback = playback.get();
    loopOptions.check = options.check;
    SessionLoop loop(session, glutPlatform(), loopOptions);
    int width = 640;
    int height = 480;
    if (replay != nullptr && replay->played().windowWidth > 0 &&
        replay->played().windowHeight > 0) {
        width = replay->played().windowWidth;
        height = replay->played().windowHeight;
    }
    return runGlutApplication(argc, argv, width, height, "Joint 6DOF - Sequencial Impulse Solver",
                              &stages.stage(), &loop);
}
