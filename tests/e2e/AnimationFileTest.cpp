// The real program on an animation file that it wrote itself: the file is changed while the
// program runs, and the change shows in the first figure's right hip as its world dumps read back.
// Bad files end the program before any window opens, with their messages.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "rig/Degrees.h"
#include "tests/e2e/StageSession.h"
#include "tests/support/TemporaryFolder.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the first `from` after `after` with `to`.
void editFile(const std::string& path, const std::string& after, const std::string& from,
              const std::string& to) {
    std::string text = readFile(path);
    const size_t at = text.find(from, text.find(after));
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // Written under another name and renamed over the file, as editors save.
    std::ofstream(path + ".new", std::ios::binary) << text;
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
}

// The lower X limit of the first figure's right hip in a dump (the joint between the pelvis and
// the right thigh).
float rightHipLowerX(const LoadedDump& dump) {
    const int pelvis = StageSession::bodyIndex(dump, 0, Pelvis);
    const int thigh = StageSession::bodyIndex(dump, 0, RightUpperLeg);
    for (const DumpedConstraint& joint : dump.constraintRecords)
        if (joint.bodyA == pelvis && joint.bodyB == thigh)
            return joint.angularLower.x();
    ADD_FAILURE() << "no right hip in the dump";
    return 0;
}

// Waits until `done` holds or the program has ended; returns whether it holds.
bool waitFor(ProgramUnderTest& program, const std::function<bool()>& done) {
    for (int i = 0; i < 1200 && !done() && program.running(); ++i)
        ProgramUnderTest::pause(0.05);
    return done();
}

// Walk's first keyframe opens the right hip's X range down to its target: a dump during that
// keyframe shows the target as the lower limit.
std::function<bool(const LoadedDump&)> hipOpenedTo(double degrees) {
    return
        [degrees](const LoadedDump& d) { return rightHipLowerX(d) == radiansFromDegrees(degrees); };
}

TEST(AnimationFile, AChangedWalkTakesEffectWhenWalkNextStartsWhileThePlayingOneGoesOn) {
    TemporaryFolder folder;
    const std::string file = folder.path() + "/animations.toml";
    {
        ProgramUnderTest writer(ProgramUnderTest::Options{{"--write-animations", file}, false, {}});
        ASSERT_EQ(writer.waitForExit(), 0) << writer.stderrText();
    }
    ProgramUnderTest::Options options;
    options.arguments = {"--animations", file};
    StageSession stage(options);

    stage.program.key("F5");
    ASSERT_TRUE(hipOpenedTo(-40)(stage.dumpUntil(hipOpenedTo(-40), 60)))
        << "Walk's first keyframe never showed in the right hip";

    editFile(file, "name = \"Walk\"", "{ joint = \"RightHip\", angles = [-40,",
             "{ joint = \"RightHip\", angles = [-70,");
    ASSERT_TRUE(waitFor(stage.program, [&] {
        return stage.program.stderrText().find("animations.toml read again") != std::string::npos;
    })) << stage.program.stderrText();
    // The figure walks on with the records it began with.
    ASSERT_TRUE(hipOpenedTo(-40)(stage.dumpUntil(hipOpenedTo(-40), 60)))
        << "the playing Walk changed its records";

    stage.program.key("F2");
    stage.program.key("F5");
    EXPECT_TRUE(hipOpenedTo(-70)(stage.dumpUntil(hipOpenedTo(-70), 60)))
        << "the next Walk did not take the changed target";

    // A change with an error keeps the records and says why.
    editFile(file, "name = \"Walk\"", "duration = 0.1", "duration = 0");
    ASSERT_TRUE(waitFor(stage.program, [&] {
        return stage.program.stderrText().find("does not read") != std::string::npos;
    })) << stage.program.stderrText();
    EXPECT_NE(stage.program.stderrText().find(
                  "animations.toml:134:12: expected a positive duration in seconds, found the "
                  "number 0"),
              std::string::npos)
        << stage.program.stderrText();
    stage.program.key("F2");
    stage.program.key("F5");
    EXPECT_TRUE(hipOpenedTo(-70)(stage.dumpUntil(hipOpenedTo(-70), 60)));
    stage.program.key("q");
    EXPECT_EQ(stage.program.waitForExit(), 0);
}

size_t count(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TEST(AnimationFile, ASessionWithTwoReloadsReplaysToTheSameDumpsWithAndWithoutAWindowAndNoFile) {
    TemporaryFolder folder;
    const std::string file = folder.path() + "/animations.toml";
    const std::string recording = folder.path() + "/session.txt";
    {
        ProgramUnderTest writer(ProgramUnderTest::Options{{"--write-animations", file}, false, {}});
        ASSERT_EQ(writer.waitForExit(), 0) << writer.stderrText();
    }
    std::string live;
    {
        ProgramUnderTest::Options options;
        options.arguments = {"--animations", file, "--record", recording};
        StageSession stage(options);
        stage.program.key("F5");
        ASSERT_TRUE(hipOpenedTo(-40)(stage.dumpUntil(hipOpenedTo(-40), 60)));
        editFile(file, "name = \"Walk\"", "{ joint = \"RightHip\", angles = [-40,",
                 "{ joint = \"RightHip\", angles = [-70,");
        ASSERT_TRUE(waitFor(stage.program, [&] {
            return stage.program.stderrText().find("read again") != std::string::npos;
        })) << stage.program.stderrText();
        stage.program.key("F2");
        stage.program.key("F5");
        ASSERT_TRUE(hipOpenedTo(-70)(stage.dumpUntil(hipOpenedTo(-70), 60)));
        // A second reload, while the figure walks.
        editFile(file, "name = \"Walk\"", "{ joint = \"RightHip\", angles = [-70,",
                 "{ joint = \"RightHip\", angles = [-25,");
        ASSERT_TRUE(waitFor(stage.program, [&] {
            return count(stage.program.stderrText(), "read again") == 2;
        })) << stage.program.stderrText();
        stage.program.key("F2");
        stage.program.key("F5");
        ASSERT_TRUE(hipOpenedTo(-25)(stage.dumpUntil(hipOpenedTo(-25), 60)));
        stage.dump();
        live = readFile(stage.program.dumpPath());
        stage.program.key("q");
        ASSERT_EQ(stage.program.waitForExit(), 0) << stage.program.stderrText();
    }
    const std::string text = readFile(recording);
    EXPECT_EQ(text.rfind("joint6dof-recording 3\n", 0), 0u);
    // The set read at the start and the two read again, each of the six animations.
    EXPECT_EQ(count(text, "\nanimation "), 18u) << text.substr(0, 2000);
    // Walk's first target, as read at the start and at each reload.
    EXPECT_EQ(count(text, "\ntarget 0 RightHip -40 0 0 500000\n"), 1u);
    EXPECT_EQ(count(text, " RightHip -70 0 0 500000\n"), 1u);
    EXPECT_EQ(count(text, " RightHip -25 0 0 500000\n"), 1u);

    // The replays read no animation file: the one left behind holds other angles.
    editFile(file, "name = \"Walk\"", "{ joint = \"RightHip\", angles = [-25,",
             "{ joint = \"RightHip\", angles = [-10,");
    EXPECT_TRUE(replayedDump(recording, false) == live)
        << "the replay without a window dumps another world";
    EXPECT_TRUE(replayedDump(recording, true) == live)
        << "the replay in a window dumps another world";
}

TEST(AnimationFile, ABadFileEndsTheProgramBeforeAnyWindowWithItsMessages) {
    TemporaryFolder folder;
    const std::string file = folder.path() + "/bad.toml";
    std::ofstream(file) << "[[animation]]\nname = \"Walk\"\n\n[[animation.keyframe]]\n"
                           "duration = 0.1\ntargets = [{ joint = \"Hip\", angles = [0, 0, 0] }]\n";
    ProgramUnderTest::Options options;
    options.arguments = {"--animations", file};
    options.launcher = {"env", "-u", "DISPLAY"};
    ProgramUnderTest program(options);
    EXPECT_EQ(program.waitForExit(), 1);
    EXPECT_EQ(program.stderrText(),
              file +
                  ":6:22: expected a joint name (PelvisSpine, SpineHead, LeftHip, LeftKnee, "
                  "RightHip, RightKnee, LeftShoulder, LeftElbow, RightShoulder, RightElbow), "
                  "found the string \"Hip\"\n");
}

}  // namespace
