// A session recorded while real X input drives the program, replayed with and without a window:
// the replays write the same world dumps to the byte and pass their checks; after a replay in a
// window the program goes on live, paced or not, from a world that ended paused or running;
// recordings the program must not replay, and files it must not record to, are refused before
// any window opens; and a program that cannot open its window leaves the recording's file alone.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/e2e/StageSession.h"
#include "tests/support/Picture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

constexpr int kLeftButton = 1;  // X button numbers
constexpr int kRightButton = 3;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

long long stepsRecorded(const std::string& recording) {
    const std::string text = readFile(recording);
    long long steps = 0;
    for (size_t at = text.find("\nstep "); at != std::string::npos;
         at = text.find("\nstep ", at + 1))
        ++steps;
    return steps;
}

// Waits until `done` holds or the program has ended or `timeoutSeconds` have passed; returns
// whether it holds.
bool waitUntil(ProgramUnderTest& program, const std::function<bool()>& done,
               double timeoutSeconds = 60) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (!program.running() || std::chrono::steady_clock::now() - start >
                                      std::chrono::duration<double>(timeoutSeconds))
            return done();
        ProgramUnderTest::pause(0.05);
    }
    return true;
}

// The program replaying `recording` with these further arguments; without a window it runs with
// no display at all.
ProgramUnderTest::Options replayOptions(const std::string& recording, bool window,
                                        std::vector<std::string> more = {"--check"}) {
    ProgramUnderTest::Options options;
    options.arguments = {"--replay", recording};
    if (!window) {
        options.arguments.push_back("--no-window");
        options.launcher = {"env", "-u", "DISPLAY"};
    }
    options.arguments.insert(options.arguments.end(), more.begin(), more.end());
    return options;
}

// Replays and returns the dump that the replayed '=' presses left behind.
std::string replayedDump(const std::string& recording, bool window) {
    ProgramUnderTest replay(replayOptions(recording, window));
    const int status = replay.waitForExit(240);
    EXPECT_EQ(status, 0) << replay.stderrText();
    EXPECT_NE(replay.stderrText().find("checksums agree"), std::string::npos)
        << replay.stderrText();
    return readFile(replay.dumpPath());
}

// The program's options for a session recorded into `recording`.
ProgramUnderTest::Options recordingInto(const std::string& recording) {
    ProgramUnderTest::Options options;
    options.arguments = {"--record", recording};
    return options;
}

// Walks, climbs, turns, jumps, spawns, grabs and drags a limb, shoots, slows the world down with
// the overlays on, pauses and steps, pressing '=' all along (every dump helper does). Returns the
// last dump's bytes.
std::string recordASession(const std::string& recording) {
    StageSession stage(recordingInto(recording));

    stage.program.key("F5");  // walk
    const btVector3 start = StageSession::body(stage.dump(), 0, Pelvis).position;
    stage.dumpUntil(
        [&](const LoadedDump& d) {
            return (StageSession::body(d, 0, Pelvis).position - start).length() > 2.5f;
        },
        60);
    stage.program.key("alt+Up");       // climb: ALT decides the animation
    stage.program.key("shift+Right");  // the camera's yaw
    stage.program.key("Left");         // the figure turns
    stage.program.key("F3");           // jump
    stage.program.key("e");
    stage.dumpUntil([](const LoadedDump& d) { return StageSession::figureCount(d) == 2; }, 30);

    // Grab the first figure's arm and drag it up.
    const StageSession::View view = stage.view(0);
    const LoadedDump aimed = stage.dump();
    const std::pair<int, int> pixel =
        StageSession::pixelOf(view, StageSession::body(aimed, 0, LeftUpperArm).position);
    stage.program.moveMouse(pixel.first, pixel.second);
    stage.program.mouseDown(kLeftButton);
    EXPECT_EQ(stage.dump().constraints, aimed.constraints + 1) << "the press grabbed nothing";
    for (int dy = 10; dy <= 80; dy += 10)
        stage.program.moveMouse(pixel.first, pixel.second - dy);
    stage.resume();
    const float grabbedAt = StageSession::body(aimed, 0, LeftUpperArm).position.y();
    stage.dumpUntil(
        [&](const LoadedDump& d) {
            return StageSession::body(d, 0, LeftUpperArm).position.y() > grabbedAt + 1.f;
        },
        30);
    stage.program.mouseUp(kLeftButton);

    // Shots, then single steps while paused.
    const size_t bodies = stage.dump().bodies.size();
    stage.program.click(kRightButton, 400, 150);
    stage.program.click(kRightButton, 200, 300);
    stage.dumpUntil([&](const LoadedDump& d) { return d.bodies.size() == bodies + 2; }, 30);
    // A shot toward the pointer from the eye as the last frame placed it, the mouse still.
    stage.program.key("period");
    stage.dumpUntil([&](const LoadedDump& d) { return d.bodies.size() == bodies + 3; }, 30);
    // Slow motion at 1/4 and every overlay on: keys like any other in the recording.
    stage.program.key("F10 F10 F8 F9 F7");
    stage.dump();
    stage.pause();
    stage.program.key("s s s");
    stage.dump();
    stage.resume();
    stage.dump();
    const std::string last = readFile(stage.program.dumpPath());
    stage.program.key("q");
    EXPECT_EQ(stage.program.waitForExit(), 0) << stage.program.stderrText();
    return last;
}

TEST(Replay, ARecordedSessionReplaysToTheSameDumpsWithAndWithoutAWindow) {
    TemporaryFolder folder;
    const std::string recording = folder.path() + "/session.txt";
    const std::string live = recordASession(recording);
    ASSERT_FALSE(live.empty());
    const std::string text = readFile(recording);
    EXPECT_NE(text.find("\nmouse "), std::string::npos);
    EXPECT_NE(text.find("\nkey "), std::string::npos);
    EXPECT_NE(text.find("\nspecialup "), std::string::npos);
    EXPECT_NE(text.find("\nend "), std::string::npos) << "the session's end is not recorded";

    const std::string headless = replayedDump(recording, false);
    EXPECT_TRUE(headless == live) << "the replay without a window dumps another world";
    const std::string again = replayedDump(recording, false);
    EXPECT_TRUE(again == headless) << "two replays disagree";
    const std::string windowed = replayedDump(recording, true);
    EXPECT_TRUE(windowed == live) << "the replay in a window dumps another world";
}

TEST(Replay, AfterTheRecordingTheProgramGoesOnLive) {
    TemporaryFolder folder;
    const std::string recording = folder.path() + "/session.txt";
    {
        ProgramUnderTest program(recordingInto(recording));
        program.waitForWindow();
        program.key("e");
        program.dump();
        // Two and a half seconds of frames more, for the replay to ignore a live key in.
        const long long stepped = stepsRecorded(recording);
        while (stepsRecorded(recording) < stepped + 150 && program.running())
            ProgramUnderTest::pause(0.05);
        ProgramUnderTest::run("xdotool windowsize " + std::to_string(program.window()) +
                              " 500 400");
        const std::string font = "generating font at resolution 500,400";
        while (program.stdoutText().find(font) == std::string::npos && program.running())
            ProgramUnderTest::pause(0.05);
        program.dump();
        program.closeWindow();
        ASSERT_EQ(program.waitForExit(), 0);
    }
    const std::string text = readFile(recording);
    EXPECT_NE(text.find("\nclose "), std::string::npos) << "the window's close is not recorded";

    // The replay neither closes its window nor ends: live keys work once it is over.
    ProgramUnderTest replay(replayOptions(recording, true, {}));
    replay.waitForWindow();
    const LoadedDump replayed = replay.dump();  // waits for the replay's own dump first
    ASSERT_TRUE(replayed.loaded);
    replay.key("e");  // live, while the replay plays the frames after its first dump: ignored
    while (replay.stderrText().find("goes on live") == std::string::npos && replay.running())
        ProgramUnderTest::pause(0.05);
    // The window took the recorded size change with the replay.
    const std::string geometry =
        ProgramUnderTest::run("xdotool getwindowgeometry " + std::to_string(replay.window()));
    EXPECT_NE(geometry.find("Geometry: 500x400"), std::string::npos) << geometry;
    EXPECT_EQ(StageSession::figureCount(replay.dump()), 2) << "a live key reached the replay";
    replay.key("e");
    const LoadedDump live = replay.dump();
    ASSERT_TRUE(live.loaded) << replay.stderrText();
    EXPECT_EQ(StageSession::figureCount(live), 3) << "a live 'e' after the replay spawns";
    replay.key("q");
    EXPECT_EQ(replay.waitForExit(), 0);
}

struct BadRecording {
    const char* what;
    std::string text;
    const char* said;  // what standard error says, after the file name
};

TEST(Replay, BadRecordingsAreRefusedBeforeAnyWindowWithTheirFileAndLine) {
    TemporaryFolder folder;
    const std::string recording = folder.path() + "/session.txt";
    {
        ProgramUnderTest program(recordingInto(recording));
        program.waitForWindow();
        program.key("e");
        program.key("q");
        ASSERT_EQ(program.waitForExit(), 0);
    }
    const std::string good = readFile(recording);
    const size_t line2 = good.find('\n') + 1;
    const size_t line3 = good.find('\n', line2) + 1;
    const size_t line4 = good.find('\n', line3) + 1;
    const size_t line5 = good.find('\n', line4) + 1;
    const std::string build = good.substr(line2, line3 - line2);
    std::string otherBuild = build;
    otherBuild[otherBuild.size() - 2] = otherBuild[otherBuild.size() - 2] == '0' ? '1' : '0';

    const BadRecording cases[] = {
        {"not a recording", "hello\n", ":1: expected the first line"},
        {"another build", good.substr(0, line2) + otherBuild + good.substr(line3),
         ":2: expected a recording of this build"},
        {"another physics library",
         good.substr(0, line3) + "physics bullet 289 double\n" + good.substr(line4),
         ":3: expected a recording made with"},
        {"a malformed record", good.substr(0, line4) + "step 0 fast\n" + good.substr(line5),
         ":4: expected whole microseconds"},
        {"a record out of its frame",
         good.substr(0, line4) + "key 7 101 0 0 0\n" + good.substr(line4),
         ":4: expected the frame 0"},
        {"an unknown record", good.substr(0, line5) + "jump 1\n" + good.substr(line5),
         ":5: expected a record"},
        {"a header cut off", good.substr(0, line2 + 5), ":2: expected the whole header"},
    };
    for (const BadRecording& bad : cases) {
        SCOPED_TRACE(bad.what);
        const std::string file = folder.path() + "/bad.txt";
        writeFile(file, bad.text);
        ProgramUnderTest replay(replayOptions(file, true));
        EXPECT_EQ(replay.waitForExit(), 1);
        EXPECT_NE(replay.stderrText().find(file + bad.said), std::string::npos)
            << replay.stderrText();
        EXPECT_EQ(replay.stdoutText(), "") << "the world was built";
    }
    ProgramUnderTest missing(replayOptions(folder.path() + "/none.txt", true));
    EXPECT_EQ(missing.waitForExit(), 1);
    EXPECT_NE(missing.stderrText().find("none.txt: No such file"), std::string::npos);

    // Cut inside its last line, a recording replays all lines before and says where it stopped.
    const size_t lastLine = good.rfind('\n', good.size() - 2) + 1;
    const int lines = int(std::count(good.begin(), good.end(), '\n'));
    writeFile(recording, good.substr(0, lastLine + 5));
    ProgramUnderTest cut(replayOptions(recording, false));
    EXPECT_EQ(cut.waitForExit(60), 0) << cut.stderrText();
    EXPECT_NE(cut.stderrText().find("session.txt:" + std::to_string(lines) +
                                    ": the recording stops inside this line"),
              std::string::npos)
        << cut.stderrText();
}

TEST(Replay, AFailedWriteIsSaidOnceAndTheProgramGoesOn) {
    ProgramUnderTest::Options options;
    options.arguments = {"--record", "/dev/full"};
    ProgramUnderTest program(options);
    program.waitForWindow();
    ASSERT_TRUE(program.dump().loaded);
    program.key("e");
    ASSERT_TRUE(program.dump().loaded);
    program.key("q");
    EXPECT_EQ(program.waitForExit(), 0);
    const std::string said = program.stderrText();
    const size_t first = said.find("cannot write the recording \"/dev/full\"");
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("cannot write", first + 1), std::string::npos) << said;
}

// A replay in a window, paced or not (--no-pacing), of a session that ended with its world
// paused ('i' pressed last) or running.
struct ReplayEnd {
    bool pacing;
    bool endsPaused;
};

std::string nameOf(const ReplayEnd& end) {
    return std::string(end.pacing ? "Paced" : "NotPaced") +
           (end.endsPaused ? "EndingPaused" : "EndingRunning");
}
void PrintTo(const ReplayEnd& end, std::ostream* out) {
    *out << nameOf(end);
}

// Whether the recording holds a press of `key`.
bool recordsKey(const std::string& text, char key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string type;
        long long frame = 0;
        int code = 0;
        if (fields >> type >> frame >> code && type == "key" && code == key)
            return true;
    }
    return false;
}

class AfterTheReplay : public ::testing::TestWithParam<ReplayEnd> {
protected:
    // Records a second and a half of a session, paused at the end when the case says so.
    void SetUp() override {
        recording = folder.path() + "/session.txt";
        ProgramUnderTest program(recordingInto(recording));
        program.waitForWindow();
        ASSERT_TRUE(waitUntil(program, [&] { return stepsRecorded(recording) >= 90; }));
        if (GetParam().endsPaused) {
            program.key("i");
            ASSERT_TRUE(waitUntil(program, [&] { return recordsKey(readFile(recording), 'i'); }));
        }
        program.key("q");
        ASSERT_EQ(program.waitForExit(), 0) << program.stderrText();
    }

    // The program replaying `file` in a window, with these further arguments.
    ProgramUnderTest::Options replaying(const std::string& file, std::vector<std::string> more) {
        if (!GetParam().pacing)
            more.push_back("--no-pacing");
        return replayOptions(file, true, more);
    }

    TemporaryFolder folder;
    std::string recording;
};

// The share of pixels in which two pictures of the same size differ.
double differingShare(const Picture& a, const Picture& b) {
    if (a.empty() || a.width != b.width || a.height != b.height)
        return 1;
    size_t differing = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        differing +=
            a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
    return double(differing) / double(a.width * a.height);
}

// Paused, the world is drawn again on an event: 'w' (wireframes instead of solid shapes) changes
// most of the picture, which the overlay's changing timings never do.
void expectAKeyRedraws(ProgramUnderTest& program) {
    const Picture before = grabWindow(program.window());
    program.key("w");
    Picture after;
    EXPECT_TRUE(waitUntil(
        program,
        [&] {
            after = grabWindow(program.window());
            return differingShare(before, after) > 0.1;
        },
        20))
        << "a key while paused drew nothing (" << differingShare(before, after) * 100
        << "% of the picture changed)";
    program.key("w");
}

// Running, the world steps: a box shot toward the top of the window is somewhere else in each
// of two dumps in a row.
void expectTheWorldSteps(ProgramUnderTest& program) {
    program.moveMouse(StageSession::kWidth / 2, 0);
    const LoadedDump before = program.dump();
    ASSERT_TRUE(before.loaded) << "a live '=' wrote no dump";
    program.key("period");
    LoadedDump first;
    ASSERT_TRUE(waitUntil(program, [&] {
        first = program.dump();
        return first.bodies.size() > before.bodies.size();
    })) << "the shot box never showed";
    const LoadedDump second = program.dump();
    ASSERT_EQ(second.bodies.size(), first.bodies.size());
    const size_t box = before.bodies.size();
    EXPECT_NE(first.bodies[box].position, second.bodies[box].position) << "the world stands";
}

TEST_P(AfterTheReplay, TheProgramGoesOnLivePausedOrRunning) {
    ProgramUnderTest replay(replaying(recording, {}));
    replay.waitForWindow();
    ASSERT_TRUE(waitUntil(replay, [&] {
        return replay.stderrText().find("goes on live") != std::string::npos;
    })) << replay.stderrText();
    // Each state, then the other one that 'i' makes live.
    if (GetParam().endsPaused) {
        expectAKeyRedraws(replay);
        replay.key("i");
        expectTheWorldSteps(replay);
    } else {
        expectTheWorldSteps(replay);
        replay.key("i");
        expectAKeyRedraws(replay);
    }
    replay.key("q");
    EXPECT_EQ(replay.waitForExit(), 0) << replay.stderrText();
}

TEST_P(AfterTheReplay, ACheckInAWindowEndsWithTheReplaysStatus) {
    {
        ProgramUnderTest agreeing(replaying(recording, {"--check"}));
        EXPECT_EQ(agreeing.waitForExit(120), 0) << agreeing.stderrText();
        EXPECT_NE(agreeing.stderrText().find("checksums agree"), std::string::npos)
            << agreeing.stderrText();
    }
    // The world's checksum at the end, one digit changed.
    std::string text = readFile(recording);
    const size_t end = text.rfind("\nend ");
    ASSERT_TRUE(end != std::string::npos && text.find('\n', end + 1) == text.size() - 1);
    const size_t digit = text.size() - 2;
    text[digit] = text[digit] == '0' ? '1' : '0';
    const std::string differing = folder.path() + "/differing.txt";
    writeFile(differing, text);
    ProgramUnderTest replay(replaying(differing, {"--check"}));
    EXPECT_EQ(replay.waitForExit(120), 1) << replay.stderrText();
    EXPECT_NE(replay.stderrText().find("the world differs from the recording"), std::string::npos)
        << replay.stderrText();
    EXPECT_EQ(replay.stderrText().find("goes on live"), std::string::npos) << replay.stderrText();
}

INSTANTIATE_TEST_SUITE_P(PacingAndEnd, AfterTheReplay,
                         ::testing::Values(ReplayEnd{true, false}, ReplayEnd{true, true},
                                           ReplayEnd{false, false}, ReplayEnd{false, true}),
                         [](const ::testing::TestParamInfo<ReplayEnd>& info) {
                             return nameOf(info.param);
                         });

// Without a display, GLUT ends the program before its window opens: the recording's file, old
// or missing, stays as it was.
TEST(Record, AProgramThatCannotOpenItsWindowLeavesTheFileAsItWas) {
    TemporaryFolder folder;
    const std::string old = folder.path() + "/old.txt";
    const std::string missing = folder.path() + "/missing.txt";
    const std::string content = "joint6dof-recording 1\nthe session of yesterday\n";
    writeFile(old, content);
    struct Case {
        const char* what;
        std::vector<std::string> launcher;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"a display that does not exist", {}, {"-display", ":no-such-display"}},
        {"no DISPLAY", {"env", "-u", "DISPLAY"}, {}},
    };
    for (const Case& c : cases) {
        for (const std::string& file : {old, missing}) {
            SCOPED_TRACE(std::string(c.what) + ", " + file);
            ProgramUnderTest::Options options;
            options.launcher = c.launcher;
            options.arguments = {"--record", file};
            options.arguments.insert(options.arguments.end(), c.arguments.begin(),
                                     c.arguments.end());
            ProgramUnderTest program(options);
            EXPECT_EQ(program.waitForExit(30), 1);
            EXPECT_NE(program.stderrText().find("freeglut"), std::string::npos)
                << program.stderrText();
        }
        EXPECT_EQ(readFile(old), content);
        EXPECT_NE(::access(missing.c_str(), F_OK), 0) << "the program made " << missing;
    }
}

struct RefusedFiles {
    const char* what;
    std::vector<std::string> arguments;
    std::string said;
    std::string preparation;  // a shell command run in the program's folder before it starts
};

// A recording onto the world dump's file, an option where FILE belongs, and a recording onto the
// replayed file end the program with status 1 and the reason before the world or a window exists.
TEST(Record, FilesTheRecordingMustNotUseAreRefusedBeforeAnyWindow) {
    const std::string dump =
        ": '=' dumps the world to that file (testFile.bullet) and would "
        "replace the recording; record to another file";
    const RefusedFiles cases[] = {
        {"the dump", {"--record", "testFile.bullet"}, "--record testFile.bullet" + dump, ""},
        {"the dump, another way",
         {"--record", "./testFile.bullet"},
         "--record ./testFile.bullet" + dump,
         ""},
        {"a link to the dump, an old dump there",
         {"--record", "link.txt"},
         "--record link.txt" + dump,
         "echo old > testFile.bullet && ln -s testFile.bullet link.txt"},
        {"an option",
         {"--record", "--replay", "session.txt"},
         "--record needs a FILE, not the option \"--replay\"; name a file that starts with "
         "\"--\" as ./--replay",
         ""},
        {"the replayed file",
         {"--replay", "session.txt", "--record", "./session.txt"},
         "--record and --replay name the same file",
         ""},
    };
    for (const RefusedFiles& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramUnderTest::Options options;
        options.arguments = c.arguments;
        if (!c.preparation.empty())
            options.launcher = {"sh", "-c", c.preparation + " && exec \"$0\" \"$@\""};
        ProgramUnderTest program(options);
        EXPECT_EQ(program.waitForExit(30), 1);
        EXPECT_NE(program.stderrText().find("joint6dof: " + c.said), std::string::npos)
            << program.stderrText();
        EXPECT_EQ(program.stdoutText(), "") << "the world was built";
        const std::string made = ProgramUnderTest::run("cd '" + program.folder() + "' && ls -A");
        EXPECT_EQ(made, c.preparation.empty()
                            ? "stderr.txt\nstdout.txt\n"
                            : "link.txt\nstderr.txt\nstdout.txt\ntestFile.bullet\n");
    }
}

}  // namespace
