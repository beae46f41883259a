// The session that the real program keeps, driven by real X input: INSERT saves it to a file
// that replays to the live run's dumps; '[' and '{' go back live, and what is saved then (and
// what --record wrote) replays the course taken after the jump; in a replay's window the same
// keys go back and the replay still ends at the dumps of playing it through.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/e2e/StageSession.h"
#include "tests/support/TemporaryFolder.h"

namespace {

constexpr int kRightButton = 3;  // X's

// Presses INSERT and waits for the program to say where it saved the session; its path.
std::string save(ProgramUnderTest& program) {
    const std::string said = "is saved to ";
    // Only output past this offset counts, so the message of an earlier save in the same run
    // cannot be taken for this one. It has to be measured before the key press.
    const size_t before = program.stderrText().size();
    program.key("Insert");
    // EXPECT rather than ASSERT, since a function that returns a string cannot use ASSERT. After a
    // timeout the code goes on and the npos test below returns an empty path.
    EXPECT_TRUE(waitUntil(program, [&] {
        return program.stderrText().find(said, before) != std::string::npos;
    })) << program.stderrText();
    const std::string text = program.stderrText();
    const size_t at = text.find(said, before);
    if (at == std::string::npos)
        return "";
    // The name runs from the end of the phrase to the end of its line: with the phrase (12
    // characters) at 10 and the newline at 50, it is the 28 characters from 22.
    const std::string name = text.substr(at + said.size(), text.find('\n', at) - at - said.size());
    // rfind from position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(name.rfind("joint6dof-session-", 0), 0u) << name;
    return program.folder() + "/" + name;
}

TEST(SessionKeep, ASavedSessionReplaysToTheDumpsOfTheLiveRun) {
    struct Case {
        const char* what;
        std::function<void(StageSession&)> course;
    };
    const Case cases[] = {
        {"walking, turned, a second figure and a shot",
         [](StageSession& stage) {
             stage.program.key("F5");
             stage.program.key("shift+Right");
             stage.program.key("e");
             // Dumps until the second figure is there, so that the click comes after 'e' has taken
             // effect.
             stage.dumpUntil([](const LoadedDump& d) { return StageSession::figureCount(d) == 2; },
                             30);
             stage.program.click(kRightButton, 400, 150);
         }},
        {"paused after single steps, slowed down",
         [](StageSession& stage) {
             stage.program.key("F3 F10");
             stage.dump();
             stage.pause();
             stage.program.key("s s");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        StageSession stage;
        c.course(stage);
        stage.dump();
        // Read after the course's last dump and before the save, this is the state that the replay
        // has to end at.
        const std::string lastLive = fileBytes(stage.program.dumpPath());
        const std::string saved = save(stage.program);
        stage.program.key("q");
        ASSERT_EQ(stage.program.waitForExit(), 0) << stage.program.stderrText();
        ASSERT_FALSE(saved.empty());
        // The leading newline makes this match only at the start of a line.
        EXPECT_NE(fileBytes(saved).find("\nmark "), std::string::npos);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole dumps.
        EXPECT_TRUE(replayedDump(saved, false) == lastLive)
            << "the saved session replays to another world";
    }
}

TEST(SessionKeep, ALiveJumpBackThenAnotherCourseSavesAndRecordsThatCourse) {
    struct Case {
        const char* what;
        const char* jumpKey;
        long long framesBefore;  // at least
    };
    const Case cases[] = {
        {"10 s back", "bracketleft", 800},
        {"to the start", "braceleft", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the stage and so destroyed after it: the folder outlives the program
        // that records into it.
        TemporaryFolder folder;
        const std::string recording = folder.path() + "/session.txt";
        ProgramUnderTest::Options options;
        options.arguments = {"--record", recording};
        StageSession stage(options);
        stage.program.key("F5 e");
        stage.dump();
        // The jump needs a past to go back into, so the recording must first hold framesBefore
        // steps. It is read while the program is still running.
        ASSERT_TRUE(waitUntil(
            stage.program, [&] { return stepsRecorded(recording) >= c.framesBefore; }, 120));
        // Each stage jumps once, so the whole of stderr can be searched, without the offset that
        // save() needs.
        const std::string jumped = "live from there";
        stage.program.key(c.jumpKey);
        ASSERT_TRUE(waitUntil(stage.program, [&] {
            return stage.program.stderrText().find(jumped) != std::string::npos;
        })) << stage.program.stderrText();
        // Another course from there.
        stage.program.key("F3");
        stage.program.click(kRightButton, 200, 300);
        stage.dump();
        stage.dump();
        const std::string live = fileBytes(stage.program.dumpPath());
        const std::string saved = save(stage.program);
        stage.program.key("q");
        ASSERT_EQ(stage.program.waitForExit(), 0) << stage.program.stderrText();
        EXPECT_TRUE(replayedDump(saved, false) == live)
            << "the saved session does not replay the course taken";
        // The recording is replayed only after the program has exited, when nothing more is
        // written to it.
        EXPECT_TRUE(replayedDump(recording, false) == live)
            << "the recording does not replay the course taken";
    }
}

TEST(SessionKeep, GoingBackInAReplaysWindowEndsAtTheDumpsOfPlayingThrough) {
    TemporaryFolder folder;
    const std::string recording = folder.path() + "/session.txt";
    // Outlives the block below, whose end destroys the recording stage before any replay starts.
    std::string live;
    {
        ProgramUnderTest::Options options;
        options.arguments = {"--record", recording};
        StageSession stage(options);
        stage.program.key("F5 e");
        stage.dump();
        waitUntil(
            stage.program, [&] { return stepsRecorded(recording) >= 800; }, 120);
        stage.program.key("F3");
        stage.dump();
        live = fileBytes(stage.program.dumpPath());
        stage.program.key("q");
        ASSERT_EQ(stage.program.waitForExit(), 0);
    }
    // The last case sends both jumps in one call, one straight after the other.
    for (const char* keys : {"bracketleft", "braceleft", "bracketleft braceleft"}) {
        SCOPED_TRACE(keys);
        ProgramUnderTest::Options options;
        options.arguments = {"--replay", recording, "--check"};
        ProgramUnderTest replay(options);
        replay.waitForWindow();
        // Once the replay has played its first '=', well into the recording.
        ASSERT_TRUE(waitUntil(replay, [&] { return !fileBytes(replay.dumpPath()).empty(); }));
        replay.key(keys);
        // No 'q' is sent: the replay has to reach its end and exit with 0 by itself, even though
        // going back makes it play frames again.
        EXPECT_EQ(replay.waitForExit(240), 0) << replay.stderrText();
        // Proves that the jump happened. Had the key been ignored, playing straight through would
        // end at the same dump and the comparison below would still pass.
        EXPECT_NE(replay.stderrText().find("replay back to frame "), std::string::npos)
            << replay.stderrText();
        EXPECT_TRUE(fileBytes(replay.dumpPath()) == live)
            << "the replay gone back ends in another world";
    }
}

}  // namespace
