// A replay in a window driven by real X input: the playback's keys change its pace and which
// frames are drawn, never the world (the same dumps and checksums at every speed, with a pause,
// single steps and jumps); --from shows the frame that playing through shows; a recording of
// another build of the program replays with --any-build and is refused without it; and a bad
// --from or --any-build is refused before any window opens.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/StageSession.h"
#include "tests/support/Picture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

constexpr int kRightButton = 3;  // the X button number

bool samePicture(const Picture& a, const Picture& b) {
    return !a.empty() && a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

// With the status line on, a playing replay changes the window every frame (its frame number):
// waits until two grabs 0.3 s apart are the same, the playback held; returns that picture.
Picture waitForHeldPicture(ProgramUnderTest& program) {
    Picture last = grabWindow(program.window());
    for (int i = 0; i < 200 && program.running(); ++i) {
        ProgramUnderTest::pause(0.3);
        const Picture now = grabWindow(program.window());
        if (samePicture(now, last))
            return now;
        last = now;
    }
    ADD_FAILURE() << "the playback did not hold";
    return {};
}

// Waits until the window shows something other than `before`.
bool waitForChange(ProgramUnderTest& program, const Picture& before) {
    return waitUntil(
        program, [&] { return !samePicture(grabWindow(program.window()), before); }, 30);
}

// A session of the real program of about 15 s (well over the 600 frames of a jump): a spawn, a
// walk, shots, '=' along the way and at the end. With `program`, another binary records it.
// Returns the last dump.
std::string recordLongSession(const std::string& recording,
                              std::vector<std::string> launcher = {}) {
    ProgramUnderTest::Options options;
    options.arguments = {"--record", recording};
    options.launcher = std::move(launcher);
    StageSession stage(options);
    stage.program.key("e");
    stage.program.key("F5");
    stage.dump();
    waitUntil(stage.program, [&] { return stepsRecorded(recording) >= 400; });
    stage.program.click(kRightButton, 400, 150);
    stage.program.key("shift+Right");
    stage.dump();
    waitUntil(stage.program, [&] { return stepsRecorded(recording) >= 900; });
    stage.program.key("F3");
    stage.dump();
    const std::string last = fileBytes(stage.program.dumpPath());
    stage.program.key("q");
    EXPECT_EQ(stage.program.waitForExit(), 0) << stage.program.stderrText();
    return last;
}

struct Played {
    int status = -1;
    std::string stderrText;
    std::string dump;
};

// A checked replay in a window; `drive` presses its keys once the window is there.
Played replayDriven(const std::string& recording, const std::vector<std::string>& more,
                    const std::function<void(ProgramUnderTest&)>& drive) {
    ProgramUnderTest::Options options;
    options.arguments = {"--replay", recording, "--check"};
    options.arguments.insert(options.arguments.end(), more.begin(), more.end());
    ProgramUnderTest replay(options);
    replay.waitForWindow();
    drive(replay);
    Played played;
    played.status = replay.waitForExit(240);
    played.stderrText = replay.stderrText();
    played.dump = fileBytes(replay.dumpPath());
    return played;
}

// Presses `keys` (xdotool's names) and, with the status line on, waits until the window has
// shown a frame drawn after them.
void pressAndSeeAFrame(ProgramUnderTest& program, const std::string& keys) {
    const Picture before = grabWindow(program.window());
    program.key(keys);
    waitForChange(program, before);
}

// Pauses the playback, checks that it holds (the program does not end, the window stays) and
// that each 's' shows one more frame, then resumes.
void pauseAndStep(ProgramUnderTest& program, int steps) {
    program.key("F8 i");
    Picture held = waitForHeldPicture(program);
    for (int step = 0; step < steps; ++step) {
        program.key("s");
        EXPECT_TRUE(waitForChange(program, held)) << "'s' showed no frame";
        held = waitForHeldPicture(program);
    }
    EXPECT_TRUE(program.running()) << "the paused replay ended";
    program.key("i F8");
}

class PlaybackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TemporaryFolder;
        recording = folder->path() + "/session.txt";
        live = recordLongSession(recording);
    }
    static void TearDownTestSuite() { delete folder; }

    static TemporaryFolder* folder;
    static std::string recording;
    static std::string live;
};
TemporaryFolder* PlaybackTest::folder = nullptr;
std::string PlaybackTest::recording;
std::string PlaybackTest::live;

// Every way of driving the playback replays the recorded world: the same checksums to the end,
// the same last dump, byte for byte, as the live session.
struct DrivenReplay {
    const char* what;
    std::vector<std::string> arguments;
    std::function<void(ProgramUnderTest&)> drive;
};

void expectTheRecordedWorld(const std::string& recording, const std::string& live,
                            const std::vector<DrivenReplay>& cases) {
    ASSERT_FALSE(live.empty());
    const long long frames = stepsRecorded(recording);
    ASSERT_GT(frames, 800);
    for (const DrivenReplay& c : cases) {
        SCOPED_TRACE(c.what);
        const Played played = replayDriven(recording, c.arguments, c.drive);
        EXPECT_EQ(played.status, 0) << played.stderrText;
        EXPECT_NE(played.stderrText.find(": " + std::to_string(frames) + " frames replayed, "),
                  std::string::npos)
            << played.stderrText;
        EXPECT_NE(played.stderrText.find("checksums agree"), std::string::npos)
            << played.stderrText;
        EXPECT_TRUE(played.dump == live) << "the replay dumps another world";
    }
}

TEST_F(PlaybackTest, TheSpeedsChangeThePaceAndNeverTheWorld) {
    expectTheRecordedWorld(
        recording, live,
        {
            {"1/4, 1/2, then up the ladder to as fast as it goes",
             {},
             [](ProgramUnderTest& p) {
                 pressAndSeeAFrame(p, "F8 minus minus");
                 pressAndSeeAFrame(p, "plus");
                 p.key("plus plus plus plus plus F8");
             }},
            {"2, 4, 8", {}, [](ProgramUnderTest& p) { p.key("plus plus plus"); }},
            {"--no-pacing, then 8 and 1/2",
             {"--no-pacing"},
             [](ProgramUnderTest& p) { p.key("minus minus minus minus minus"); }},
            {"keys that are not the playback's: ignored",
             {},
             [](ProgramUnderTest& p) { p.key("e F5 space period equal bracketleft"); }},
        });
}

TEST_F(PlaybackTest, PausesStepsAndJumpsChangeThePaceAndNeverTheWorld) {
    expectTheRecordedWorld(
        recording, live,
        {
            {"paused, three single steps, resumed",
             {},
             [](ProgramUnderTest& p) { pauseAndStep(p, 3); }},
            {"a jump forward", {}, [](ProgramUnderTest& p) { p.key("bracketright"); }},
            {"a jump while paused, then resumed",
             {},
             [](ProgramUnderTest& p) {
                 p.key("F8 i");
                 const Picture held = waitForHeldPicture(p);
                 p.key("bracketright");
                 EXPECT_TRUE(waitForChange(p, held)) << "the frame after the jump is not shown";
                 waitForHeldPicture(p);
                 EXPECT_TRUE(p.running());
                 p.key("i");
             }},
            {"--from 300, paused with steps, at 8",
             {"--from", "300"},
             [](ProgramUnderTest& p) {
                 pauseAndStep(p, 2);
                 p.key("plus plus plus");
             }},
        });
}

// A session that pauses its world at a frame and stays paused: playing it through and starting
// at that frame with --from end on the same picture, once the program goes on live.
TEST_F(PlaybackTest, FromShowsTheFrameThatPlayingThroughShows) {
    // A recorded session, paused at frame `paused` for the rest of it; its 'h' hides the
    // profiler's timings, which no two runs share.
    const std::string pausedRecording = folder->path() + "/paused.txt";
    {
        ProgramUnderTest::Options options;
        options.arguments = {"--record", pausedRecording};
        StageSession stage(options);
        stage.program.key("h e F5");
        waitUntil(stage.program, [&] { return stepsRecorded(pausedRecording) >= 300; });
        stage.program.key("shift+Right");
        stage.pause();
        stage.dump();
        stage.program.key("q");
        ASSERT_EQ(stage.program.waitForExit(), 0);
    }
    const long long paused = stepsRecorded(pausedRecording);
    auto finalPicture = [&](const std::vector<std::string>& more) {
        ProgramUnderTest::Options options;
        options.arguments = {"--replay", pausedRecording};
        options.arguments.insert(options.arguments.end(), more.begin(), more.end());
        ProgramUnderTest replay(options);
        replay.waitForWindow();
        EXPECT_TRUE(waitUntil(
            replay, [&] { return replay.stderrText().find("goes on live") != std::string::npos; }));
        // Live and paused: the window shows the frame the replay ended on, drawn again.
        const Picture picture = waitForHeldPicture(replay);
        replay.key("q");
        EXPECT_EQ(replay.waitForExit(), 0);
        return picture;
    };
    const Picture through = finalPicture({});
    const long long froms[] = {paused - 1, paused, paused / 2};
    for (const long long from : froms) {
        SCOPED_TRACE("--from " + std::to_string(from));
        const Picture started = finalPicture({"--from", std::to_string(from)});
        ASSERT_FALSE(started.empty());
        EXPECT_TRUE(samePicture(started, through)) << "--from shows another frame";
    }
}

// A recording that another build of this version wrote (the same sources linked with another
// build id) is refused as ever, and replays to the same world with --any-build.
TEST_F(PlaybackTest, AnotherBuildsRecordingReplaysWithAnyBuildAndIsRefusedWithout) {
    const std::string other = folder->path() + "/other.txt";
    // Runs the other build in the place of the program.
    const std::vector<std::string> otherBuild = {"sh", "-c", "shift; exec \"$0\" \"$@\"",
                                                 JOINT6DOF_OTHER_BUILD};
    const std::string otherLive = recordLongSession(other, otherBuild);
    const std::string text = fileBytes(other);
    const std::string programLine = text.substr(
        text.find('\n') + 1, text.find('\n', text.find('\n') + 1) - text.find('\n') - 1);
    EXPECT_NE(programLine.find(" build 0123456789abcdef0123456789abcdef01234567"),
              std::string::npos)
        << programLine;
    const std::string ours = fileBytes(recording);
    EXPECT_NE(ours.substr(0, ours.find("\nphysics ")), text.substr(0, text.find("\nphysics ")))
        << "the two builds name the same build";

    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "in a window" : "without a window");
        for (const bool anyBuild : {false, true}) {
            SCOPED_TRACE(anyBuild ? "--any-build" : "without --any-build");
            ProgramUnderTest::Options options;
            options.arguments = {"--replay", other, "--check"};
            if (!window) {
                options.arguments.push_back("--no-window");
                options.launcher = {"env", "-u", "DISPLAY"};
            }
            if (anyBuild)
                options.arguments.push_back("--any-build");
            ProgramUnderTest replay(options);
            const int status = replay.waitForExit(240);
            const std::string said = replay.stderrText();
            if (!anyBuild) {
                EXPECT_EQ(status, 1);
                EXPECT_EQ(said.rfind("joint6dof: " + other +
                                         ":2: expected a recording of this build \"program "
                                         "joint6dof ",
                                     0),
                          0u)
                    << said;
                EXPECT_EQ(replay.stdoutText(), "") << "the world was built";
                continue;
            }
            EXPECT_EQ(status, 0) << said;
            EXPECT_EQ(said.rfind("joint6dof: " + other + ": a recording of another build (" +
                                     programLine.substr(8) +
                                     ") of this version, replayed with --any-build",
                                 0),
                      0u)
                << said;
            EXPECT_NE(said.find("checksums agree"), std::string::npos) << said;
            EXPECT_TRUE(fileBytes(replay.dumpPath()) == otherLive)
                << "the other build's session replays to another world";
        }
    }
}

// A bad --from, and --from or --any-build without a replay, are refused with exit status 1 and
// their message, before the world is built or any window opens.
TEST_F(PlaybackTest, BadFromAndAnyBuildAreRefusedBeforeAnyWindow) {
    const long long frames = stepsRecorded(recording);
    const std::string see = " (see joint6dof --help)\n";
    const std::string number = "joint6dof: --from needs a FRAME, a whole number 0 or more";
    struct Case {
        std::vector<std::string> arguments;
        std::string said;
    };
    const Case cases[] = {
        {{"--replay", recording, "--from", std::to_string(frames + 1)},
         "joint6dof: --from " + std::to_string(frames + 1) + ": the recording " + recording +
             " has " + std::to_string(frames) + " frames; FRAME is 0.." + std::to_string(frames) +
             see},
        {{"--replay", recording, "--from", "99999999999"},
         "joint6dof: --from 99999999999: the recording " + recording + " has " +
             std::to_string(frames) + " frames; FRAME is 0.." + std::to_string(frames) + see},
        {{"--replay", recording, "--from", "-1"}, number + ", not \"-1\"" + see},
        {{"--replay", recording, "--from", "ten"}, number + ", not \"ten\"" + see},
        {{"--replay", recording, "--from"}, number + see},
        {{"--from", "10"}, "joint6dof: --from needs --replay FILE" + see},
        {{"--any-build"}, "joint6dof: --any-build needs --replay FILE" + see},
        {{"--record", folder->path() + "/new.txt", "--any-build"},
         "joint6dof: --any-build needs --replay FILE" + see},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        ProgramUnderTest::Options options;
        options.arguments = c.arguments;
        ProgramUnderTest program(options);
        EXPECT_EQ(program.waitForExit(), 1);
        EXPECT_EQ(program.stderrText(), c.said);
        EXPECT_EQ(program.stdoutText(), "") << "the world was built";
        EXPECT_EQ(ProgramUnderTest::run("xdotool search --name 'Joint 6DOF' 2>/dev/null"), "")
            << "a window opened";
    }
}

}  // namespace
