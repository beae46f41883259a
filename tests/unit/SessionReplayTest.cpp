// A scripted session recorded in-process (the world and the handlers, no window) replays to the
// same world, checksum for checksum; a recording changed in one microsecond, one event or one
// modifier fails the check at the first checksum after the change.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/DemoSession.h"
#include "app/GlutBinding.h"
#include "app/GlutSession.h"
#include "app/InputCodes.h"
#include "session/HeadlessReplay.h"
#include "session/PanelControls.h"
#include "session/RecordingFormat.h"
#include "session/SessionLoop.h"
#include "session/SessionRecorder.h"
#include "session/SessionReplay.h"
#include "session/WorldChecksum.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using Kind = InputEvent::Kind;

// Frame lengths that gather, clamp and hold over time, in turn.
class ScriptedClock : public FrameClock {
public:
    unsigned int frameMicros() override {
        static const unsigned int lengths[] = {5000, 16000, 17000, 16666, 30000, 9000, 16667};
        return lengths[reading++ % 7];
    }

private:
    unsigned int reading = 0;
};

InputEvent event(Kind kind, std::vector<int> values, int modifiers = 0) {
    InputEvent made;
    made.kind = kind;
    for (size_t i = 0; i < values.size(); ++i)
        made.values[i] = values[i];
    made.modifiers = modifiers;
    return made;
}

// The events of the script, by the frame they come before.
std::multimap<int, InputEvent> script() {
    return {
        {0, event(Kind::Reshape, {640, 480})},
        {20, event(Kind::SpecialUp, {input::kKeyF1 + 4, 0, 0})},  // walk
        {60, event(Kind::Key, {'e', 0, 0})},
        {90, event(Kind::Special, {input::kKeyUp, 0, 0}, input::kAlt)},  // climb
        {100, event(Kind::Mouse, {input::kRightButton, input::kPressed, 400, 150})},
        {100, event(Kind::Mouse, {input::kRightButton, 1, 400, 150})},
        {130, event(Kind::Special, {input::kKeyRight, 0, 0}, input::kShift)},
        {150, event(Kind::Key, {'i', 0, 0})},
        {155, event(Kind::Key, {'s', 0, 0})},
        {160, event(Kind::Key, {'s', 0, 0})},
        {170, event(Kind::Key, {'i', 0, 0})},
        {200, event(Kind::Key, {'.', 320, 240})},
        {230, event(Kind::Key, {'q', 0, 0})},
    };
}

// Plays the script into a scene through the program's loop (unpaced, without a window),
// recording it to `path`. The first frame's events come before the loop's first frame.
void recordScript(const std::string& path,
                  const std::multimap<int, InputEvent>& events = script()) {
    SceneUnderTest scene;
    DemoSession session(scene.stage);
    session.setDrawsFrames(false);
    ScriptedClock clock;
    SessionRecorder recorder(session, clock, path);
    ASSERT_TRUE(recorder.open());
    SessionLoop::Options options;
    options.pacing = false;
    options.recorder = &recorder;
    SessionLoop loop(session, glutPlatform(), options);
    for (int frame = 0; !loop.over(); ++frame) {
        auto [first, last] = events.equal_range(frame);
        for (auto it = first; it != last; ++it) {
            glut_session::setOfflineModifiers(it->second.modifiers);
            loop.input(it->second);
            glut_session::setOfflineModifiers(0);
        }
        if (loop.over())
            break;
        if (frame == 0)
            loop.start();
        else
            loop.idle();
    }
    loop.finish();
}

std::string readText(const std::string& path) {
    Recording unused;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::string text;
    char buffer[4096];
    size_t n;
    while (in != nullptr && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, n);
    if (in != nullptr)
        std::fclose(in);
    return text;
}

// Replays `text` into a fresh scene; returns the replay's summary, and its status in `status`.
std::string replay(const std::string& text, int& status) {
    Recording recording;
    std::string error;
    if (!recording_format::parse(text, "s.txt", recording, error))
        return error;
    SceneUnderTest scene;
    DemoSession session(scene.stage);
    SessionReplay played(std::move(recording), session, glutPlatform());
    status = replayWithoutWindow(session, glutPlatform(), played, true);
    return played.summary();
}

// The text with the first line that starts with `start` replaced by `replacement`.
std::string changed(std::string text, const std::string& start, const std::string& replacement) {
    const size_t at = text.find("\n" + start);
    EXPECT_NE(at, std::string::npos) << start;
    const size_t end = text.find('\n', at + 1);
    return text.replace(at + 1, end - at - 1, replacement);
}

class SessionReplay_ : public ::testing::Test {
protected:
    void SetUp() override {
        recordScript(folder.path() + "/s.txt");
        text = readText(folder.path() + "/s.txt");
    }
    TemporaryFolder folder;
    std::string text;
};

TEST_F(SessionReplay_, AScriptedSessionReplaysChecksumForChecksumAndSkipsTheQuitKey) {
    EXPECT_NE(text.find(" 113 0 0 0\nend 212 "), std::string::npos)
        << "the 'q' and the end are not recorded";
    EXPECT_NE(text.find("\nspecial 90 101 0 0 4\n"), std::string::npos) << "ALT not recorded";
    EXPECT_NE(text.find("\ncheck 180 "), std::string::npos);
    // 's' steps inside its key handler: its step follows the key line.
    EXPECT_NE(text.find("\nkey 150 115 0 0 0\nstep 150 "), std::string::npos) << text;
    int status = -1;
    const std::string said = replay(text, status);
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said, "s.txt: 212 frames replayed, 5 checksums agree");
}

TEST_F(SessionReplay_, OneMicrosecondOffInOneFrameFailsAtTheNextChecksum) {
    // Frame 126 of the script is a 5000 us frame: it holds its time over instead of stepping.
    int status = -1;
    const std::string said = replay(changed(text, "step 126 5000", "step 126 4999"), status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find(": frame 180: the world differs from the recording"), std::string::npos)
        << said;
}

TEST_F(SessionReplay_, OneEventLeftOutFailsAtTheNextChecksum) {
    int status = -1;
    std::string without = text;
    without.erase(without.find("key 60 101 0 0 0\n"), 17);
    const std::string said = replay(without, status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find(": frame 60: the world differs from the recording"), std::string::npos)
        << said;
}

TEST_F(SessionReplay_, AModifierNotRecordedFailsAtTheNextChecksum) {
    int status = -1;
    const std::string said =
        replay(changed(text, "special 90 101 0 0 4", "special 90 101 0 0 0"), status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find(": frame 120: the world differs from the recording"), std::string::npos)
        << said;
}

TEST_F(SessionReplay_, AStepLeftOutIsRefusedWhereTheFramesNoLongerAddUp) {
    int status = -1;
    std::string without = text;
    const size_t at = without.find("step 155 ");
    without.erase(at, without.find('\n', at) - at + 1);
    const std::string said = replay(without, status);
    EXPECT_EQ(status, -1) << "replayed";
    EXPECT_NE(said.find(": expected the frame 155 (the steps recorded before this line)"),
              std::string::npos)
        << said;
}

// Slow motion is a key like any other: a session played at 1/2, 1/4 and 1/8 replays checksum for
// checksum with its key, and differs without it; the recorded microseconds are the clock's own.
TEST(SessionReplay, SlowMotionReplaysAsItsKeyAndTheRecordedMicrosecondsStayUnscaled) {
    TemporaryFolder folder;
    std::multimap<int, InputEvent> events = script();
    const InputEvent slower = event(Kind::SpecialUp, {input::kKeyF10, 0, 0});
    events.insert({30, slower});   // 1/2
    events.insert({110, slower});  // 1/4
    events.insert({111, slower});  // 1/8
    recordScript(folder.path() + "/slow.txt", events);
    const std::string text = readText(folder.path() + "/slow.txt");
    const std::string key = "specialup 30 10 0 0 0\n";
    ASSERT_NE(text.find("\n" + key), std::string::npos) << text;
    // The script's clock reads 5000, 16000, 17000, ... in turn, one reading a frame.
    EXPECT_NE(text.find("\nstep 35 5000\nstep 36 16000\nstep 37 17000\n"), std::string::npos)
        << text;
    int status = -1;
    std::string said = replay(text, status);
    EXPECT_EQ(status, 0) << said;

    std::string without = text;
    without.erase(without.find(key), key.size());
    status = -1;
    said = replay(without, status);
    EXPECT_EQ(status, 1) << said;
    EXPECT_NE(said.find(": frame 60: the world differs from the recording"), std::string::npos)
        << said;
}

// The workbench's substeps a frame, raised to 3 at frame 30: the script's frames of 30 ms then
// take two substeps where they took one, from the `step` records' unclamped microseconds, and
// the replay takes them so too; without the setting's record it differs.
TEST(SessionReplay, SubstepsAFrameReplayAsTheirSettingFromTheUnclampedMicroseconds) {
    TemporaryFolder folder;
    std::multimap<int, InputEvent> events = script();
    InputEvent substeps = event(Kind::Setting, {panel_control::Substeps});
    substeps.setting = 3;
    events.insert({30, substeps});
    recordScript(folder.path() + "/substeps.txt", events);
    const std::string text = readText(folder.path() + "/substeps.txt");
    const std::string record = "setting 30 substeps 3\n";
    ASSERT_NE(text.find("\n" + record), std::string::npos) << text;
    EXPECT_NE(text.find(" 30000\n"), std::string::npos) << "the clock's 30 ms, unclamped";
    int status = -1;
    std::string said = replay(text, status);
    EXPECT_EQ(status, 0) << said;

    std::string without = text;
    without.erase(without.find(record), record.size());
    status = -1;
    said = replay(without, status);
    EXPECT_EQ(status, 1) << said;
    EXPECT_NE(said.find(": frame 60: the world differs from the recording"), std::string::npos)
        << said;
}

// How a replay ends: what it says on standard error and its status, checked or not.
struct Ending {
    int status = -1;
    std::string said;
};

Ending replayEnding(const std::string& text, bool check, const std::string& file = "s.txt") {
    Recording recording;
    std::string error;
    if (!recording_format::parse(text, file, recording, error))
        return {-1, error};
    SceneUnderTest scene;
    DemoSession session(scene.stage);
    SessionReplay played(std::move(recording), session, glutPlatform());
    testing::internal::CaptureStderr();
    Ending ending;
    ending.status = replayWithoutWindow(session, glutPlatform(), played, check);
    ending.said = testing::internal::GetCapturedStderr();
    return ending;
}

// Checked, a replay ends with 0 for a whole recording that agrees, 1 for a difference and 2 for
// one that agrees as far as it goes but was cut off; unchecked with 0. Either way its result is
// said once, on one line, and a cut-off one says where it stops.
TEST_F(SessionReplay_, ItsStatusTellsAWholeRecordingFromADifferentAndACutOffOne) {
    // The header, the window's first size, then the first check.
    size_t line4 = 0;
    for (int line = 1; line < 4; ++line)
        line4 = text.find('\n', line4) + 1;
    const size_t line5 = text.find('\n', line4) + 1;
    const size_t line6 = text.find('\n', line5) + 1;
    ASSERT_EQ(text.compare(line4, 18, "reshape 0 640 480\n"), 0) << text;
    const std::string header = text.substr(0, line4);
    const std::string check0 = text.substr(line4, line6 - line4);
    std::string otherCheck0 = check0;
    otherCheck0[otherCheck0.size() - 2] = otherCheck0[otherCheck0.size() - 2] == '0' ? '1' : '0';
    const size_t end = text.rfind("end ");
    // 's' steps inside its handler: cut right after it, the recording has no step for it.
    const std::string stepKey = "\nkey 150 115 0 0 0\n";
    ASSERT_NE(text.find(stepKey), std::string::npos);
    const std::string cutAfterStepKey = text.substr(0, text.find(stepKey) + stepKey.size());
    struct Case {
        const char* what;
        std::string text;
        int status;  // checked
        std::string said;
    };
    const std::string differs = "s.txt:5: frame 0: the world differs from the recording (";
    const Case cases[] = {
        {"whole", text, 0, "s.txt: 212 frames replayed, 5 checksums agree\n"},
        {"the header alone", header, 2,
         "s.txt: 0 frames replayed, 0 checksums agree; the recording has no end record, it stops "
         "after line 3\n"},
        {"the first check alone", header + check0, 2,
         "s.txt: 0 frames replayed, 1 checksum agrees; the recording has no end record, it stops "
         "after line 5\n"},
        {"the first check alone, and it differs", header + otherCheck0, 1, differs},
        {"without its end record", text.substr(0, end), 2,
         "s.txt: 212 frames replayed, 4 checksums agree; the recording has no end record, it "
         "stops after line " +
             std::to_string(std::count(text.begin(), text.end(), '\n') - 1) + "\n"},
        {"differing", header + otherCheck0 + text.substr(line6), 1, differs},
        {"cut right after a key that steps", cutAfterStepKey, 2,
         "s.txt: 150 frames replayed, 3 checksums agree; the recording has no end record, it "
         "stops after line " +
             std::to_string(std::count(cutAfterStepKey.begin(), cutAfterStepKey.end(), '\n')) +
             "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool check : {true, false}) {
            SCOPED_TRACE(check ? "--check" : "unchecked");
            const Ending ending = replayEnding(c.text, check);
            EXPECT_EQ(ending.status, check ? c.status : 0);
            EXPECT_EQ(ending.said.rfind("joint6dof: " + c.said, 0), 0u) << ending.said;
            EXPECT_EQ(std::count(ending.said.begin(), ending.said.end(), '\n'), 1) << ending.said;
        }
    }
}

// A recording cut off anywhere in its last 200 bytes, as a kill while it is written leaves it,
// and among them right after a check (written with its step, every 60 frames), replays every
// whole line without a difference, says where it stopped, and ends checked with status 2.
TEST(SessionReplay, ARecordingCutAtAnyOfItsLastBytesReplaysItsWholeLinesAndSaysWhereItStops) {
    TemporaryFolder folder;
    std::multimap<int, InputEvent> events = script();
    // The 'q' later, so that the session ends a few steps after its check of frame 240.
    for (auto it = events.begin(); it != events.end(); ++it) {
        if (it->second.endsSession()) {
            events.erase(it);
            break;
        }
    }
    events.insert({263, event(Kind::Key, {'q', 0, 0})});
    recordScript(folder.path() + "/s.txt", events);
    const std::string text = readText(folder.path() + "/s.txt");
    const size_t lastCheck = text.rfind("\ncheck ");
    ASSERT_GT(lastCheck + 200, text.size()) << text.substr(text.size() - 200);
    ASSERT_EQ(text.compare(lastCheck, 11, "\ncheck 240 "), 0);

    for (size_t cut = text.size() - 200; cut < text.size(); ++cut) {
        const std::string part = text.substr(0, cut);
        SCOPED_TRACE("cut after \"" + part.substr(part.rfind('\n', part.size() - 2) + 1) + "\"");
        const std::string whole = part.substr(0, part.rfind('\n') + 1);
        auto count = [&](const std::string& what) {
            long long n = 0;
            for (size_t at = whole.find(what); at != std::string::npos;
                 at = whole.find(what, at + 1))
                ++n;
            return n;
        };
        const long long lines = count("\n");
        std::string said = "s.txt: " + std::to_string(count("\nstep ")) + " frames replayed, " +
                           std::to_string(count("\ncheck ")) + " checksums agree; the recording ";
        if (part.back() == '\n')
            said += "has no end record, it stops after line " + std::to_string(lines);
        else
            said += "stops inside line " + std::to_string(lines + 1) + ", which was not played";
        const Ending ending = replayEnding(part, true);
        EXPECT_EQ(ending.status, 2);
        EXPECT_EQ(ending.said, "joint6dof: " + said + "\n");
    }
}

// A file's name from the command line is shown with its control bytes escaped in all that the
// replay and the recorder say of it.
TEST_F(SessionReplay_, WhatIsSaidOfAFileShowsItsNameEscaped) {
    const std::string name = "a\x1b]0;owned\x07\x1b[2J.txt";
    const std::string shown = "a\\x1b]0;owned\\x07\\x1b[2J.txt";
    const std::string header = text.substr(0, text.find("\nreshape ") + 1);
    EXPECT_EQ(replayEnding(header, true, name).said,
              "joint6dof: " + shown +
                  ": 0 frames replayed, 0 checksums agree; the recording has no end record, it "
                  "stops after line 3\n");
    std::string differs = text;
    const size_t end = text.size() - 2;  // the end record's last digit
    differs[end] = differs[end] == '0' ? '1' : '0';
    EXPECT_EQ(replayEnding(differs, true, name).said.rfind("joint6dof: " + shown + ":", 0), 0u);

    SceneUnderTest scene;
    DemoSession session(scene.stage);
    ScriptedClock clock;
    SessionRecorder recorder(session, clock, folder.path() + "/none/" + name);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(recorder.open());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "joint6dof: cannot record to \"" + folder.path() + "/none/" + shown +
                  "\": No such file or directory; the program goes on\n");
}

}  // namespace
