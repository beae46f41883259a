// Pictures of the window from the running program: F12's file holds what the window shows, a
// replay's --frames writes the frames it draws, each as the window shows it at that frame, and
// what cannot be written (a full disk, a folder that takes no file, a bad --every) is said.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Picture.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The folder's entries that start with `prefix`, in name order.
std::vector<std::string> entries(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::istringstream lines(listFolder(folder));
    for (std::string name; std::getline(lines, name);)
        if (name.rfind(prefix, 0) == 0)
            names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// Waits until `count` pictures of the key are in the program's folder, or the program has said
// `outcomes` of them (written or not; `count` unless given), or 20 s have passed.
std::vector<std::string> waitForPictures(ProgramUnderTest& program, size_t count,
                                         size_t outcomes = 0) {
    outcomes = outcomes == 0 ? count : outcomes;
    const Clock::time_point start = Clock::now();
    std::vector<std::string> names;
    while (secondsSince(start) < 20) {
        names = entries(program.folder(), "joint6dof-");
        const std::string text = program.stderrText();
        size_t said = 0;
        for (size_t at = text.find("picture of the window"); at != std::string::npos;
             at = text.find("picture of the window", at + 1))
            ++said;
        if (names.size() >= count || said >= outcomes)
            break;
        ProgramUnderTest::pause(0.05);
    }
    return names;
}

int differingPixels(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height)
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        n += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
    return n;
}

// Grabs the window until it shows `picture` (or 15 s have passed); returns the last grab.
Picture waitUntilTheWindowShows(unsigned long window, const Picture& picture) {
    const Clock::time_point start = Clock::now();
    Picture shown;
    do {
        shown = grabWindow(window);
        if (differingPixels(shown, picture) == 0)
            break;
        ProgramUnderTest::pause(0.1);
    } while (secondsSince(start) < 15);
    return shown;
}

TEST(Picture, F12WritesWhatTheWindowShows) {
    // Paused, the window shows the frame that F12's picture came from until another event draws
    // one. The overlays on: their text is in the picture.
    struct Case {
        const char* what;
        std::vector<std::string> keys;  // before the pause
    };
    const Case cases[] = {
        {"at the start", {}},
        {"walking with the status line and the inspector", {"F5", "F8", "F9"}},
        {"the workbench, turned and zoomed", {"F11", "shift+Left", "shift+Left", "z", "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramUnderTest program;
        const unsigned long window = program.waitForWindow();
        for (const std::string& key : c.keys)
            program.key(key);
        program.dump();  // the keys have been taken
        program.key("i");
        program.key("F12");
        const std::vector<std::string> names = waitForPictures(program, 1);
        ASSERT_EQ(names.size(), 1u) << program.stderrText();
        const std::string path = program.folder() + "/" + names[0];
        EXPECT_EQ(program.stderrText(),
                  "joint6dof: picture of the window written to " + names[0] + "\n");
        EXPECT_EQ(names[0].size(), std::string("joint6dof-YYYYMMDD-HHMMSS.png").size()) << names[0];
        const Picture picture = readPng(path);
        ASSERT_FALSE(picture.empty()) << path;
        const Picture shown = waitUntilTheWindowShows(window, picture);
        EXPECT_EQ(differingPixels(shown, picture), 0) << "F12's picture is not the window's";
        program.key("q");
        EXPECT_EQ(program.waitForExit(), 0);
    }
}

TEST(Picture, F12PicturesNeverReplaceOneAnotherAndAFullDiskLeavesNothing) {
    ProgramUnderTest program;
    program.waitForWindow();
    program.key("F5");
    // Within the same second, most likely: either way, each picture has a file of its own.
    program.key("F12");
    program.key("F12");
    program.key("F12");
    std::vector<std::string> names = waitForPictures(program, 3);
    ASSERT_EQ(names.size(), 3u) << program.stderrText();
    for (const std::string& name : names)
        EXPECT_FALSE(readPng(program.folder() + "/" + name).empty()) << name;

    // A full disk: a limit on the file size that no picture fits in.
    const rlimit limit{1000, RLIM_INFINITY};
    ASSERT_EQ(::prlimit(program.pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    const std::string before = program.stderrText();
    program.key("F12");
    const Clock::time_point start = Clock::now();
    while (program.stderrText() == before && secondsSince(start) < 20)
        ProgramUnderTest::pause(0.05);
    const std::string said = program.stderrText().substr(before.size());
    EXPECT_EQ(said.rfind("joint6dof: cannot write the picture of the window \"joint6dof-", 0), 0u)
        << said;
    EXPECT_NE(said.find("\": File too large; the program goes on\n"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once: " << said;
    ASSERT_TRUE(program.running());
    EXPECT_EQ(entries(program.folder(), "joint6dof-"), names) << "a partial picture was left";
    EXPECT_EQ(entries(program.folder(), ".joint6dof"), std::vector<std::string>{});

    // Room again: the next picture is written, and the world went on all along.
    const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(::prlimit(program.pid(), RLIMIT_FSIZE, &none, nullptr), 0);
    program.key("F12");
    EXPECT_EQ(waitForPictures(program, 4, 5).size(), 4u) << program.stderrText();
    EXPECT_TRUE(program.dump().loaded);
    program.key("q");
    EXPECT_EQ(program.waitForExit(), 0);
}

// The recording's frames (its step and draw records, in order): each the number of its line,
// whether it steps, and whether an 'i' was pressed right before it.
struct Frame {
    size_t line;
    bool steps;
    bool afterPause;
};
std::vector<Frame> framesOf(const std::string& recording) {
    std::vector<Frame> frames;
    std::istringstream text(recording);
    size_t number = 0;
    bool paused = false;
    for (std::string line; std::getline(text, line);) {
        ++number;
        if (line.rfind("step ", 0) == 0 || line.rfind("draw ", 0) == 0) {
            frames.push_back({number, line[0] == 's', paused});
            paused = false;
        } else if (line.rfind("key ", 0) == 0 && line.find(" 105 ") == line.find(' ', 4)) {
            paused = true;
        }
    }
    return frames;
}

// A live session recorded into `path`: the figure walks, F12 is pressed once (a replay writes no
// picture for it), and three times the world is paused and goes on again. The profiler's text
// shows its times.
void recordWalk(const std::string& path) {
    ProgramUnderTest program(ProgramUnderTest::Options{{"--record", path}, false, {}});
    program.waitForWindow();
    program.key("F5");
    program.dump();
    program.key("F12");
    ASSERT_EQ(waitForPictures(program, 1).size(), 1u);
    // As the recording shows them: some 80 frames, then a pause until a frame is drawn in it.
    const Clock::time_point start = Clock::now();
    for (int pause = 0; pause < 3 && secondsSince(start) < 60; ++pause) {
        size_t frames = framesOf(fileBytes(path)).size();
        while (framesOf(fileBytes(path)).size() < frames + 80 && secondsSince(start) < 60)
            ProgramUnderTest::pause(0.1);
        program.key("i");
        frames = framesOf(fileBytes(path)).size();
        while (framesOf(fileBytes(path)).back().steps && secondsSince(start) < 60)
            ProgramUnderTest::pause(0.05);
        program.key("i");
    }
    program.key("q");
    ASSERT_EQ(program.waitForExit(), 0);
}

// The recording up to and with line `last`: replayed, it ends there and the program goes on
// live, paused where the recording was, showing that frame again.
std::string cutAfterLine(const std::string& recording, size_t last) {
    std::istringstream text(recording);
    std::string kept, line;
    for (size_t number = 1; number <= last && std::getline(text, line); ++number)
        kept += line + "\n";
    return kept;
}

struct Replayed {
    int status = -1;
    std::string said;
    std::vector<std::string> frames;
};

Replayed replayFrames(const std::string& recording, const std::string& folder,
                      std::vector<std::string> more) {
    std::vector<std::string> arguments{"--replay", recording, "--frames", folder};
    arguments.insert(arguments.end(), more.begin(), more.end());
    ProgramUnderTest program(ProgramUnderTest::Options{arguments, false, {}});
    Replayed replayed;
    replayed.status = program.waitForExit(120);
    replayed.said = program.stderrText();
    replayed.frames = entries(folder, "");
    return replayed;
}

TEST(Picture, AReplaysFramesArePicturedAsTheWindowShowsThem) {
    TemporaryFolder folder;
    const std::string session = folder.path() + "/walk.txt";
    recordWalk(session);
    const std::string recording = fileBytes(session);
    const std::vector<Frame> frames = framesOf(recording);
    ASSERT_GT(frames.size(), 240u);

    // Every frame, and every 7th: the names of the frames that were drawn once the window had
    // its size (the first frame of a live session comes before it), and nothing else.
    for (const long long every : {1LL, 7LL}) {
        SCOPED_TRACE("--every " + std::to_string(every));
        const std::string out = folder.path() + "/every-" + std::to_string(every);
        ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
        const Replayed replayed =
            replayFrames(session, out, {"--every", std::to_string(every), "--fixed-clock"});
        EXPECT_EQ(replayed.status, 0) << replayed.said;
        EXPECT_EQ(replayed.said.find("picture"), std::string::npos)
            << "the recorded F12 wrote a picture, or a frame's failed: " << replayed.said;
        std::vector<std::string> expected;
        for (size_t frame = 1; frame < frames.size(); ++frame) {
            char name[48];
            std::snprintf(name, sizeof name, "frame-%06zu.png", frame);
            if (frame % size_t(every) == 0)
                expected.push_back(name);
        }
        EXPECT_EQ(replayed.frames, expected);
    }

    // The first frame drawn in each pause, against the window of a replay that ends there: the
    // program goes on live, paused, and draws that frame again. The frame before it stepped and
    // looks otherwise (the debug drawing of a step).
    int compared = 0;
    for (size_t frame = 1; frame < frames.size(); ++frame) {
        if (frames[frame].steps || !frames[frame].afterPause || !frames[frame - 1].steps)
            continue;
        SCOPED_TRACE("frame " + std::to_string(frame));
        ++compared;
        char name[48];
        std::snprintf(name, sizeof name, "/every-1/frame-%06zu.png", frame);
        const Picture picture = readPng(folder.path() + name);
        ASSERT_FALSE(picture.empty());
        const std::string cut = folder.path() + "/cut.txt";
        std::ofstream(cut) << cutAfterLine(recording, frames[frame].line);
        ProgramUnderTest program(
            ProgramUnderTest::Options{{"--replay", cut, "--fixed-clock"}, false, {}});
        const unsigned long window = program.waitForWindow();
        const Picture shown = waitUntilTheWindowShows(window, picture);
        EXPECT_EQ(differingPixels(shown, picture), 0)
            << "the frame's picture is not what the window shows at that frame";
        program.key("q");
        program.waitForExit();
    }
    EXPECT_EQ(compared, 3);

    // Played twice with the fixed clock, the frames are the same bytes.
    const std::string again = folder.path() + "/again";
    ASSERT_EQ(::mkdir(again.c_str(), 0755), 0);
    const Replayed twice = replayFrames(session, again, {"--every", "7", "--fixed-clock"});
    ASSERT_EQ(twice.status, 0) << twice.said;
    for (const std::string& frame : twice.frames)
        EXPECT_TRUE(fileBytes(again + "/" + frame) ==
                    fileBytes(folder.path() + "/every-7/" + frame))
            << frame << " differs from the first replay's";
}

TEST(Picture, BadFramesOptionsAreRefusedBeforeAnyWindowOpens) {
    TemporaryFolder folder;
    const std::string session = folder.path() + "/walk.txt";
    {
        ProgramUnderTest program(ProgramUnderTest::Options{{"--record", session}, false, {}});
        program.waitForWindow();
        program.key("q");
        ASSERT_EQ(program.waitForExit(), 0);
    }
    const std::string out = folder.path() + "/out";
    const std::string closed = folder.path() + "/closed";
    ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(closed.c_str(), 0555), 0);
    struct Case {
        std::vector<std::string> arguments;
        std::string said;
    };
    const std::string help = " (see joint6dof --help)\n";
    const Case cases[] = {
        {{"--replay", session, "--frames", out, "--every", "0"},
         "--every needs a whole number of frames from 1 up, not \"0\""},
        {{"--replay", session, "--frames", out, "--every", "ten"},
         "--every needs a whole number of frames from 1 up, not \"ten\""},
        {{"--replay", session, "--frames", folder.path() + "/none"},
         "--frames " + folder.path() + "/none: no such folder"},
        {{"--replay", session, "--frames", closed},
         "--frames " + closed + ": cannot write there: Permission denied"},
        {{"--replay", session, "--frames", out, "--no-window"},
         "--frames needs a window, to draw the frames in: it does not go with --no-window"},
        {{"--frames", out}, "--frames needs --replay FILE"},
        {{"--every", "3"}, "--every needs --replay FILE"},
        {{"--replay", session, "--every", "3"}, "--every needs --frames DIR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        ProgramUnderTest program(
            ProgramUnderTest::Options{c.arguments, false, ProgramUnderTest::permissionsBind()});
        EXPECT_EQ(program.waitForExit(), 1);
        EXPECT_EQ(program.stderrText(), "joint6dof: " + c.said + help);
        // The world and its window come after the options: nothing of them was printed.
        EXPECT_EQ(program.stdoutText(), "");
    }
    EXPECT_EQ(listFolder(out), "");
}

}  // namespace
