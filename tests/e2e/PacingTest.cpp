// What pacing does to a live run: the figures of frames, steps and CPU with and without it,
// running and paused, printed side by side (they are measures of a loaded machine, not
// assertions); and the one bound that holds on any machine: the world never takes more than 60
// steps for each second of wall time, plus one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "scene/RagdollStage.h"
#include "tests/e2e/StageSession.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The CPU seconds (user and system, all threads) that process `pid` has used.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i == 12)
            user = std::stoull(field);
        if (i == 13)
            system = std::stoull(field);
    }
    return double(user + system) / double(::sysconf(_SC_CLK_TCK));
}

// What a recording shows so far: its frames and the world steps they made.
struct RecordedFrames {
    long long steppedFrames = 0;
    long long drawnFrames = 0;  // frames drawn without a step
    long long worldSteps = 0;
    long long pauseKeys = 0;
};

// The world steps follow from the frames' microseconds as the frame step feeds them to the
// world: clamped to 1/60 s, a step each time a sixtieth has gathered, at most one a frame.
RecordedFrames readRecording(const std::string& path) {
    std::ifstream in(path);
    RecordedFrames seen;
    std::string line;
    float gathered = 0;
    while (std::getline(in, line)) {
        if (line.rfind("step ", 0) == 0) {
            ++seen.steppedFrames;
            const float micros = float(std::stoul(line.substr(line.rfind(' ') + 1)));
            gathered += micros >= RagdollStage::kMaxFrameMicros ? RagdollStage::kFixedStep
                                                                : micros / 1000000.f;
            if (gathered >= RagdollStage::kFixedStep) {
                gathered -=
                    float(int(gathered / RagdollStage::kFixedStep)) * RagdollStage::kFixedStep;
                ++seen.worldSteps;
            }
        } else if (line.rfind("draw ", 0) == 0) {
            ++seen.drawnFrames;
        } else if (line.rfind("key ", 0) == 0 && line.find(" 105 ") != std::string::npos) {
            ++seen.pauseKeys;
        }
    }
    return seen;
}

struct Figures {
    double framesPerSecond = 0;
    double stepsPerSecond = 0;
    double cpuPercent = 0;
    double pausedFramesPerSecond = 0;
    double pausedCpuPercent = 0;
};

// One figure, running for `frames` stepped frames, then paused and untouched for `pausedSeconds`.
Figures measure(bool pacing, int frames, double pausedSeconds) {
    TemporaryFolder folder;
    const std::string recording = folder.path() + "/session.txt";
    ProgramUnderTest::Options options;
    options.arguments = {"--record", recording};
    if (!pacing)
        options.arguments.push_back("--no-pacing");
    StageSession stage(options);
    const pid_t pid = stage.program.pid();

    Figures figures;
    RecordedFrames from = readRecording(recording);
    double cpuFrom = cpuSeconds(pid);
    Clock::time_point start = Clock::now();
    RecordedFrames to = from;
    while (to.steppedFrames < from.steppedFrames + frames && stage.program.running()) {
        ProgramUnderTest::pause(0.05);
        to = readRecording(recording);
    }
    double seconds = secondsBetween(start, Clock::now());
    figures.cpuPercent = 100 * (cpuSeconds(pid) - cpuFrom) / seconds;
    figures.framesPerSecond =
        double(to.steppedFrames + to.drawnFrames - from.steppedFrames - from.drawnFrames) / seconds;
    figures.stepsPerSecond = double(to.worldSteps - from.worldSteps) / seconds;

    // Paused: measured once the recording shows the pause key.
    const long long pauses = to.pauseKeys;
    stage.pause();
    while (readRecording(recording).pauseKeys == pauses && stage.program.running())
        ProgramUnderTest::pause(0.05);
    from = readRecording(recording);
    cpuFrom = cpuSeconds(pid);
    start = Clock::now();
    ProgramUnderTest::pause(pausedSeconds);
    to = readRecording(recording);
    seconds = secondsBetween(start, Clock::now());
    figures.pausedCpuPercent = 100 * (cpuSeconds(pid) - cpuFrom) / seconds;
    figures.pausedFramesPerSecond =
        double(to.steppedFrames + to.drawnFrames - from.steppedFrames - from.drawnFrames) / seconds;
    stage.program.key("q");
    EXPECT_EQ(stage.program.waitForExit(), 0);
    return figures;
}

TEST(Pacing, PrintsFramesStepsAndCpuWithAndWithoutPacingRunningAndPaused) {
    const Figures paced = measure(true, 300, 4);
    const Figures unpaced = measure(false, 300, 4);
    std::printf(
        "\none figure              frames/s   steps/s     CPU %%   paused frames/s  paused CPU "
        "%%\n");
    std::printf("pacing (default)     %9.1f %9.1f %9.1f %17.1f %13.1f\n", paced.framesPerSecond,
                paced.stepsPerSecond, paced.cpuPercent, paced.pausedFramesPerSecond,
                paced.pausedCpuPercent);
    std::printf("--no-pacing          %9.1f %9.1f %9.1f %17.1f %13.1f\n", unpaced.framesPerSecond,
                unpaced.stepsPerSecond, unpaced.cpuPercent, unpaced.pausedFramesPerSecond,
                unpaced.pausedCpuPercent);
    std::printf("pacing / no pacing                       %9.2f %31.3f\n\n",
                paced.cpuPercent / unpaced.cpuPercent,
                paced.pausedCpuPercent / unpaced.pausedCpuPercent);
    // Both ran: every figure was measured on frames the programs took.
    EXPECT_GT(paced.stepsPerSecond, 0);
    EXPECT_GT(unpaced.stepsPerSecond, 0);
}

// The world's time between two dumps, read on a box in free flight, against the wall time
// between the first dump's key press and the second dump's arrival (more than the program's own
// time between them).
TEST(Pacing, ALiveRunNeverTakesMoreThanSixtyStepsAWallSecondPlusOne) {
    for (const bool pacing : {true, false}) {
        SCOPED_TRACE(pacing ? "with pacing" : "--no-pacing");
        ProgramUnderTest::Options options;
        if (!pacing)
            options.arguments = {"--no-pacing"};
        StageSession stage(options);
        const Clock::time_point before = Clock::now();
        const StageSession::WorldClock clock = stage.startWorldClock(10);
        const LoadedDump later =
            stage.dumpUntil([&](const LoadedDump& d) { return clock.secondsAt(d) >= 3; }, 60);
        const double wallSeconds = secondsBetween(before, Clock::now());
        const double worldSteps = clock.secondsAt(later) * 60;
        ASSERT_GT(worldSteps, 60) << "the world did not run";
        // The box's reading is good to a small part of a step.
        EXPECT_LE(worldSteps, wallSeconds * 60 + 1 + 0.05)
            << "the world ran ahead of the wall clock";
        stage.program.key("q");
        EXPECT_EQ(stage.program.waitForExit(), 0);
    }
}

}  // namespace
