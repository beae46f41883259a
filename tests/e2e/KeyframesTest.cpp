// The workbench's Keyframes section in the real program, driven by real X input: the figure is
// posed by the animation keys while paused, each pose kept by a click on "keep pose as keyframe",
// one of the kept keyframes selected, the three played and saved by clicks; the saved file holds
// the poses, loads back with --animations to the same records, and the session replays to the
// same dump with and without a window, where its save writes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animation/Animation.h"
#include "animation/AnimationSet.h"
#include "animfiles/AnimationFile.h"
#include "ragdoll/RigTables.h"
#include "tests/e2e/StageSession.h"
#include "tests/support/PanelPicture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

int recordsEndingWith(const std::string& text, const std::string& ending) {
    int found = 0;
    for (size_t at = text.find(ending); at != std::string::npos; at = text.find(ending, at + 1))
        ++found;
    return found;
}

// Waits until the recording holds `count` records that end with `ending`.
bool recorded(const std::string& recording, const std::string& ending, int count) {
    for (double waited = 0; waited < 30; waited += 0.05) {
        if (recordsEndingWith(fileBytes(recording), ending) >= count)
            return true;
        ProgramUnderTest::pause(0.05);
    }
    return false;
}

std::string savedFileIn(const std::string& listing) {
    const size_t at = listing.find("joint6dof-animations-");
    return at == std::string::npos ? "" : listing.substr(at, listing.find('\n', at) - at);
}

// The angles that `animation`'s first keyframe drives joint `joint` to: its targets clamped into
// the rig's ranges; the rest angle (the figure stands locked in it) for a joint not listed.
btVector3 drivenAngles(const Animation& animation, int joint) {
    btVector3 angles = kJointRows[joint].restAngles;
    for (int t = 0; t < animation.keyframes[0].targets.size(); ++t)
        if (animation.keyframes[0].targets[t].joint == joint)
            angles = animation.keyframes[0].targets[t].angles;
    for (int axis = 0; axis < 3; ++axis)
        angles[axis] = std::min(std::max(angles[axis], kJointRows[joint].lower[axis]),
                                kJointRows[joint].upper[axis]);
    return angles;
}

TEST(Keyframes, ThreePosesKeptByClicksArePlayedSavedLoadedBackAndReplayedExactly) {
    TemporaryFolder folder;
    const std::string recording = folder.path() + "/session.txt";
    StageSession stage(ProgramUnderTest::Options{{"--record", recording}, false, {}});

    stage.program.key("F11");
    KeyframesButtons buttons = scrollToKeyframes(stage.program);
    ASSERT_TRUE(buttons.found()) << "no Keyframes section at the panel's end";

    // Each pose: an animation key poses the figure, a click keeps it; the next pose waits until
    // the keep is recorded. Paused, so that each animation stays on its first keyframe however
    // slowly the clicks come.
    stage.pause();
    const char* const poses[] = {"F1", "F5", "F2"};  // SitDown, Walk, StandUp
    for (int k = 0; k < 3; ++k) {
        stage.program.key(poses[k]);
        stage.program.click(1, buttons.keepX, buttons.keepY);
        ASSERT_TRUE(recorded(recording, " keep\n", k + 1)) << "keep " << k + 1 << " not recorded";
    }
    stage.resume();
    // The kept list has grown above play and save. A click on its second row selects that
    // keyframe for the sliders (the last row's centre stands 33 pixels above the buttons'
    // centres, the rows 17 pixels apart).
    buttons = scrollToKeyframes(stage.program);
    ASSERT_TRUE(buttons.found());
    stage.program.click(1, buttons.keepX, buttons.rowY - 33 - 17);
    ASSERT_TRUE(recorded(recording, " select 2\n", 1)) << fileBytes(recording);
    stage.program.click(1, buttons.rowX[0], buttons.rowY);
    ASSERT_TRUE(recorded(recording, " playkept\n", 1));
    stage.program.click(1, buttons.rowX[1], buttons.rowY);
    ASSERT_TRUE(recorded(recording, " save\n", 1));
    std::string saved;
    for (double waited = 0; waited < 30 && saved.empty(); waited += 0.05) {
        saved = savedFileIn(listFolder(stage.program.folder()));
        ProgramUnderTest::pause(0.05);
    }
    ASSERT_FALSE(saved.empty()) << listFolder(stage.program.folder());
    stage.dump();
    const std::string live = fileBytes(stage.program.dumpPath());
    stage.program.key("q");
    ASSERT_EQ(stage.program.waitForExit(), 0) << stage.program.stderrText();
    EXPECT_NE(stage.program.stderrText().find("saved in " + saved), std::string::npos)
        << stage.program.stderrText();

    // The file: the built-in six and the three poses, each joint where its animation's first
    // keyframe drove it.
    const std::string path = stage.program.folder() + "/" + saved;
    const AnimationFileReading read = readAnimationFile(path);
    ASSERT_TRUE(read.ok()) << read.errors.front();
    ASSERT_EQ(read.set.animations.size(), 7u);
    const Animation* kept = read.set.find("Kept");
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->keyframes.size(), 3);
    const AnimationSet builtin = builtinAnimationSet();
    const Animation* posedBy[] = {SitDown, Walk, StandUp};
    for (int k = 0; k < 3; ++k) {
        const Keyframe& keyframe = kept->keyframes[k];
        EXPECT_EQ(keyframe.duration, 0.5f);
        ASSERT_EQ(keyframe.targets.size(), JointCount);
        for (int j = 0; j < JointCount; ++j) {
            const btVector3 want = drivenAngles(*posedBy[k], j);
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(keyframe.targets[j].angles[axis], want[axis], 1e-5f)
                    << "keyframe " << k << " joint " << j << " axis " << axis;
        }
    }
    // It loads back with --animations to the same records: written again, the same bytes.
    ProgramUnderTest::Options again;
    again.arguments = {"--animations", path, "--write-animations", folder.path() + "/again.toml"};
    again.launcher = {"env", "-u", "DISPLAY"};
    ProgramUnderTest writer(again);
    ASSERT_EQ(writer.waitForExit(), 0) << writer.stderrText();
    EXPECT_EQ(fileBytes(folder.path() + "/again.toml"), fileBytes(path));

    std::string replayFolder;
    EXPECT_TRUE(replayedDump(recording, false, &replayFolder) == live)
        << "the replay without a window dumps another world";
    EXPECT_EQ(savedFileIn(replayFolder), "") << "the replay saved a file";
    EXPECT_TRUE(replayedDump(recording, true, &replayFolder) == live)
        << "the replay in a window dumps another world";
    EXPECT_EQ(savedFileIn(replayFolder), "") << "the replay saved a file";
}

}  // namespace
