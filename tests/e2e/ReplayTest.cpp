// A session recorded while real X input drives the program, replayed with and without a window:
// the replays write the same world dumps to the byte and pass their checks; after a replay in a
// window the program goes on live, paced or not, from a world that ended paused or running;
// recordings the program must not replay, and files it must not record to, are refused before
// any window opens; and a program that cannot open its window leaves the recording's file alone.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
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

// A short session of the real program: a spawn, then 'q'.
// With `until`, the session goes on until its standard error says that instead of dumping.
std::string recordShortSession(const std::string& recording, std::vector<std::string> launcher = {},
                               const std::string& until = "") {
    ProgramUnderTest::Options options = recordingInto(recording);
    options.launcher = std::move(launcher);
    options.ignoreFileSizeSignal = true;
    ProgramUnderTest program(options);
    program.waitForWindow();
    program.key("e");
    if (until.empty())
        program.dump();
    while (!until.empty() && program.stderrText().find(until) == std::string::npos &&
           program.running())
        ProgramUnderTest::pause(0.05);
    program.key("q");
    EXPECT_EQ(program.waitForExit(), 0) << program.stderrText();
    return readFile(recording);
}

// The text with its line `number` (from 1) replaced by `replacement` (a line or lines, each with
// its newline; "" takes the line out).
std::string withLine(const std::string& text, int number, const std::string& replacement) {
    size_t start = 0;
    for (int line = 1; line < number; ++line)
        start = text.find('\n', start) + 1;
    const size_t end = text.find('\n', start) + 1;
    return text.substr(0, start) + replacement + text.substr(end);
}

// The number of the first line that starts with `start`.
int lineStarting(const std::string& text, const std::string& start) {
    const size_t at = text.find("\n" + start);
    EXPECT_NE(at, std::string::npos) << start;
    return int(std::count(text.begin(), text.begin() + long(at) + 1, '\n')) + 1;
}

struct HostileRecording {
    const char* what;
    std::string text;
    std::string said;  // all of standard error after "joint6dof: FILE"
    std::string file = "bad.txt";
};

// Every recording here is refused before any window opens (nothing is printed to standard
// output: the world was not built), exit status 1, with its file, its line and what was expected
// there, the file's own bytes escaped; or it replays.
TEST(Replay, HostileRecordingsAreRefusedBeforeAnyWindowWithTheirLocatedMessage) {
    TemporaryFolder folder;
    const std::string good = recordShortSession(folder.path() + "/session.txt");
    const size_t line2 = good.find('\n') + 1;
    const size_t line3 = good.find('\n', line2) + 1;
    const std::string build = good.substr(line2, line3 - line2 - 1);
    const size_t line4 = good.find('\n', line3) + 1;
    const std::string physics = good.substr(line3, line4 - line3 - 1);
    std::string otherBuild = build;
    otherBuild.back() = otherBuild.back() == '0' ? '1' : '0';
    const int lines = int(std::count(good.begin(), good.end(), '\n'));
    const int reshape = lineStarting(good, "reshape ");
    // The first frame's check and step, lines 4 and 5.
    const std::string check0 = good.substr(line4, good.find('\n', line4) + 1 - line4);
    ASSERT_EQ(check0.rfind("check 0 ", 0), 0u) << good;
    const std::string afterEnd =
        ":" + std::to_string(lines + 1) + ": expected nothing after the end record\n";
    const std::string records =
        "a record: step, draw, key, keyup, special, specialup, mouse, motion, passive, reshape, "
        "button, setting, check, close, end, animation, keyframe, target or mark";

    const HostileRecording cases[] = {
        {"not a recording", "hello\n",
         ":1: expected the first line \"joint6dof-recording 3\" (this is not a joint6dof "
         "recording)\n"},
        {"another build", withLine(good, 2, otherBuild + "\n"),
         ":2: expected a recording of this build \"" + build + "\", found \"" + otherBuild +
             "\"\n"},
        {"another physics library", withLine(good, 3, "physics bullet 289 double\n"),
         ":3: expected a recording made with \"" + physics +
             "\", found \"physics bullet 289 double\"\n"},
        {"control bytes in a field: a title change, a screen clear, invalid UTF-8",
         withLine(good, 3, "physics \x1b]0;owned\x07\x1b[2J\xff\n"),
         ":3: expected a recording made with \"" + physics +
             "\", found \"physics \\x1b]0;owned\\x07\\x1b[2J\\xff\"\n"},
        {"control bytes in the file's name", "hello\n",
         ":1: expected the first line \"joint6dof-recording 3\" (this is not a joint6dof "
         "recording)\n",
         "bad\x1b[2J\x1b]0;owned\x07.txt"},
        {"a malformed record", withLine(good, 4, "step 0 fast\n"),
         ":4: expected whole microseconds 0..4294967295\n"},
        {"a record out of its frame", withLine(good, 4, "key 7 101 0 0 0\n" + check0),
         ":4: expected the frame 0 (the steps recorded before this line)\n"},
        {"an unknown record", withLine(good, 5, "jump 0\n"), ":5: expected " + records + "\n"},
        {"a header cut off", good.substr(0, line2 + 5),
         ":2: expected the whole header (the file ends inside it)\n"},
        {"an opening size no window can have", withLine(good, reshape, "reshape 1 65535 65535\n"),
         ":" + std::to_string(reshape) + ": expected a width 1..16384\n"},
        {"a size of no pixels", withLine(good, reshape, "reshape 1 0 0\n"),
         ":" + std::to_string(reshape) + ": expected a width 1..16384\n"},
        {"a size one pixel too high", withLine(good, reshape, "reshape 1 640 16385\n"),
         ":" + std::to_string(reshape) + ": expected a height 1..16384\n"},
        {"an input between a check and its step", withLine(good, 4, check0 + "key 0 101 0 0 0\n"),
         ":5: expected the step of frame 0 right after its check\n"},
        {"a step without its check", withLine(good, 4, ""),
         ":4: expected the check of frame 0 right before its step\n"},
        {"a line after the end record", good + "draw 9\n", afterEnd},
        {"text after the end record, no newline", good + "draw 9", afterEnd},
        {"binary bytes after the end record, no newline",
         good + "\x7f"
                "ELF\x02\x01\x01",
         afterEnd},
        {"a stream of zeros", "",
         ":1: expected the first line \"joint6dof-recording 3\" (this is not a joint6dof "
         "recording)\n",
         "/dev/zero"},
        {"a 2 GB file of zeros after its header", good.substr(0, good.find("\ncheck ") + 1),
         ":4: expected a line of at most 200 characters\n", "huge.txt"},
    };
    for (const HostileRecording& bad : cases) {
        SCOPED_TRACE(bad.what);
        const std::string file =
            bad.file.front() == '/' ? bad.file : folder.path() + "/" + bad.file;
        if (bad.file.front() != '/')
            writeFile(file, bad.text);
        if (bad.file == "huge.txt") {
            ASSERT_EQ(::truncate(file.c_str(), 2000000000), 0);  // sparse
        }
        ProgramUnderTest replay(replayOptions(file, true));
        EXPECT_EQ(replay.waitForExit(), 1);
        // The file's name as a message shows it: ESC and BEL escaped.
        std::string shownFile;
        for (char c : file)
            shownFile += c == '\x1b' ? "\\x1b" : c == '\x07' ? "\\x07" : std::string(1, c);
        EXPECT_EQ(replay.stderrText(), "joint6dof: " + shownFile + bad.said);
        EXPECT_EQ(replay.stdoutText(), "") << "the world was built";
    }
    ProgramUnderTest missing(replayOptions(folder.path() + "/none.txt", true));
    EXPECT_EQ(missing.waitForExit(), 1);
    EXPECT_EQ(missing.stderrText(),
              "joint6dof: " + folder.path() + "/none.txt: No such file or directory\n");

    // With CRLF line ends, the same recording replays, checksum for checksum.
    std::string crlf;
    for (char c : good)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeFile(folder.path() + "/crlf.txt", crlf);
    ProgramUnderTest replayed(replayOptions(folder.path() + "/crlf.txt", true));
    EXPECT_EQ(replayed.waitForExit(60), 0) << replayed.stderrText();
    EXPECT_NE(replayed.stderrText().find(
                  "crlf.txt: " + std::to_string(stepsRecorded(folder.path() + "/session.txt")) +
                  " frames replayed, "),
              std::string::npos)
        << replayed.stderrText();
}

// The real program without a window, with its exit status and its peak memory.
struct ChildRun {
    int status = -1;
    long maxResidentKiB = 0;
    std::string stderrText;
};

// With `addressSpaceBytes`, the child cannot map more than that: a program past it fails instead
// of taking the machine's memory.
ChildRun runWithoutWindow(const std::vector<std::string>& arguments, int input = -1,
                          rlim_t addressSpaceBytes = 0) {
    TemporaryFolder folder;
    const std::string errors = folder.path() + "/stderr.txt";
    const pid_t child = ::fork();
    if (child == 0) {
        ::unsetenv("DISPLAY");
        if (addressSpaceBytes > 0) {
            const struct rlimit limit = {addressSpaceBytes, addressSpaceBytes};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, 2);
        if (input >= 0)
            ::dup2(input, 0);
        std::vector<std::string> words = {JOINT6DOF_BINARY};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (input >= 0)
        ::close(input);
    ChildRun run;
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.maxResidentKiB = usage.ru_maxrss;
    run.stderrText = readFile(errors);
    return run;
}

// A stream or a file far larger than any recording is refused at its first line, having read
// little of it and with little memory: it is read line by line, not whole.
TEST(Replay, StreamsAndHugeFilesAreRefusedAtTheirFirstLineWithLittleMemory) {
    // The baseline: the program refusing a file of one line.
    TemporaryFolder folder;
    writeFile(folder.path() + "/hello.txt", "hello\n");
    const ChildRun small =
        runWithoutWindow({"--replay", folder.path() + "/hello.txt", "--no-window"});
    ASSERT_EQ(small.status, 1) << small.stderrText;
    const std::string huge = folder.path() + "/huge.txt";
    writeFile(huge, "hello");
    ASSERT_EQ(::truncate(huge.c_str(), 2000000000), 0);  // sparse
    for (const std::string& file : {std::string("/dev/zero"), std::string("/dev/urandom"), huge}) {
        SCOPED_TRACE(file);
        const ChildRun run = runWithoutWindow({"--replay", file, "--no-window", "--check"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.stderrText.rfind("joint6dof: " + file + ":1: expected the first line", 0), 0u)
            << run.stderrText;
        // Read whole, the file alone would take 1 GiB.
        EXPECT_LT(run.maxResidentKiB, small.maxResidentKiB + 32 * 1024)
            << "baseline " << small.maxResidentKiB << " KiB";
    }

    // How much of a stream is read before the refusal: zeros written into a pipe until the
    // program has ended and closed it.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::close(pipe[0]);
        static const char zeros[65536] = {};
        long long written = 0;
        ssize_t n;
        // Stops at 2 GiB in any case, which the program, reading up to 1 GiB, never takes.
        while (written < (2ll << 30) && (n = ::write(pipe[1], zeros, sizeof zeros)) > 0)
            written += n;
        const std::string count = std::to_string(written);
        std::FILE* out = std::fopen("written.txt", "w");
        std::fputs(count.c_str(), out);
        std::fclose(out);
        ::_exit(0);
    }
    ::close(pipe[1]);
    const ChildRun run = runWithoutWindow({"--replay", "/dev/stdin", "--no-window"}, pipe[0]);
    ::waitpid(writer, nullptr, 0);
    std::signal(SIGPIPE, previous);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.stderrText.rfind("joint6dof: /dev/stdin:1: expected the first line", 0), 0u)
        << run.stderrText;
    // The pipe's buffer and one read's: the first line is refused once it is too long.
    EXPECT_LT(std::stoll(readFile("written.txt")), 1ll << 20);
}

// A recording whose one frame holds 1500 presses of 'e' (a held key on a slow frame, or a file
// made so) replays without a window within the README's bound: 256 MB above the same session
// without the flood. Figures spawned into one another at once would take gigabytes.
TEST(Replay, FifteenHundredSpawnsInOneFrameReplayWithinTheMemoryBound) {
    TemporaryFolder folder;
    const std::string recording = folder.path() + "/session.txt";
    const std::string text = recordShortSession(recording);
    const ChildRun plain = runWithoutWindow({"--replay", recording, "--no-window"});
    ASSERT_EQ(plain.status, 0) << plain.stderrText;

    const int spawn = lineStarting(text, "key ");
    size_t start = 0;
    for (int line = 1; line < spawn; ++line)
        start = text.find('\n', start) + 1;
    const std::string press = text.substr(start, text.find('\n', start) + 1 - start);
    ASSERT_EQ(press.substr(press.find(' ', 4), 5), " 101 ") << press;  // the recorded 'e'
    std::string flood;
    for (int i = 0; i < 1500; ++i)
        flood += press;
    const std::string flooded = folder.path() + "/flooded.txt";
    writeFile(flooded, withLine(text, spawn, flood));

    constexpr rlim_t kAddressSpace = rlim_t(4) << 30;
    const ChildRun run = runWithoutWindow({"--replay", flooded, "--no-window"}, -1, kAddressSpace);
    EXPECT_EQ(run.status, 0) << run.stderrText;
    EXPECT_NE(run.stderrText.find("the world differs"), std::string::npos)
        << "the flood's figures were not spawned: " << run.stderrText;
    EXPECT_LT(run.maxResidentKiB, plain.maxResidentKiB + 256 * 1024)
        << "without the flood " << plain.maxResidentKiB << " KiB";
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// What a replay of a recording cut off says, first and last (after "joint6dof: FILE"), from where
// its text ends.
std::pair<std::string, std::string> cutOffSaid(const std::string& text) {
    const int lines = int(std::count(text.begin(), text.end(), '\n'));
    if (text.back() == '\n')
        return {":" + std::to_string(lines) +
                    ": the recording has no end record, it stops after this line; every line is "
                    "replayed",
                "; the recording has no end record, it stops after line " + std::to_string(lines)};
    return {":" + std::to_string(lines + 1) +
                ": the recording stops inside this line; the lines before it are replayed",
            "; the recording stops inside line " + std::to_string(lines + 1) +
                ", which was not played"};
}

// The exit status of a replay, in a window and without one: with --check 0 for a whole
// recording that agrees, 1 for a difference, 2 for one that agrees as far as it goes but was cut
// off (by a full disk, its end taken out, its header alone), with where it stops said; without
// --check 0. Each result is said once.
TEST(Replay, TheExitStatusTellsAWholeRecordingFromADifferentAndACutOffOne) {
    TemporaryFolder folder;
    const std::string good = recordShortSession(folder.path() + "/session.txt");
    // Recorded onto a disk that is full after 600 bytes.
    const std::string full =
        recordShortSession(folder.path() + "/full.txt", {"prlimit", "--fsize=600"}, "cannot write");
    ASSERT_EQ(full.size(), 600u);
    std::string differs = good;
    const size_t check0 = good.find('\n', good.find("\ncheck 0 ") + 1) - 1;
    differs[check0] = differs[check0] == '0' ? '1' : '0';
    const std::string header = good.substr(0, good.find("\ncheck ") + 1);
    const std::string withoutEnd = good.substr(0, good.rfind("end "));
    struct Case {
        const char* what;
        std::string text;
        int status;          // with --check
        std::string said;    // in the last line of standard error, once
        std::string before;  // a line said before it ("joint6dof: FILE" and this), or ""
    };
    const Case cases[] = {
        {"whole", good, 0,
         ": " + std::to_string(stepsRecorded(folder.path() + "/session.txt")) +
             " frames replayed, ",
         ""},
        {"differing", differs, 1,
         ":" + std::to_string(lineStarting(good, "check 0 ")) +
             ": frame 0: the world differs from the recording (",
         ""},
        {"its end taken out", withoutEnd, 2, cutOffSaid(withoutEnd).second,
         cutOffSaid(withoutEnd).first},
        {"its header alone", header, 2,
         ": 0 frames replayed, 0 checksums agree; the recording has no end record, it stops "
         "after line 3",
         cutOffSaid(header).first},
        {"a full disk", full, 2, cutOffSaid(full).second, cutOffSaid(full).first},
    };
    const std::string file = folder.path() + "/replayed.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file, c.text);
        for (const bool window : {false, true}) {
            for (const bool check : {true, false}) {
                // Unchecked in a window, the replay goes on live.
                if (window && !check)
                    continue;
                SCOPED_TRACE(std::string(window ? "in a window" : "no window") +
                             (check ? ", --check" : ""));
                ProgramUnderTest replay(replayOptions(
                    file, window,
                    check ? std::vector<std::string>{"--check"} : std::vector<std::string>{}));
                EXPECT_EQ(replay.waitForExit(120), check ? c.status : 0);
                const std::string said = replay.stderrText();
                const std::string lastLine = said.substr(said.rfind('\n', said.size() - 2) + 1);
                EXPECT_EQ(lastLine.rfind("joint6dof: " + file, 0), 0u) << said;
                EXPECT_NE(lastLine.find(c.said), std::string::npos) << said;
                EXPECT_EQ(occurrences(said, c.said), 1u) << said;
                if (!c.before.empty()) {
                    EXPECT_EQ(occurrences(said, "joint6dof: " + file + c.before + "\n"), 1u)
                        << said;
                }
            }
        }
    }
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
