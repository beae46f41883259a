// The status line's text from the real scene, as the keys change it, and the frame meter it reads.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "animation/Animation.h"
#include "app/FrameMeter.h"
#include "app/InputCodes.h"
#include "ragdoll/RagDoll.h"
#include "scene/StatusLine.h"
#include "tests/support/FigureStates.h"
#include "tests/support/TemporaryFolder.h"

namespace {

std::string figureLine(RagdollStage& stage) {
    return statusLines(stage, stage.overlays.nowMicros()).at(1);
}

TEST(StatusLine, TheFigureLineFollowsTheKeyframeAndCountsItsSubsteps) {
    SceneUnderTest scene;
    RagDoll& figure = standingAtSpawn(scene);
    EXPECT_EQ(figureLine(scene.stage), "figure 1 of 1: idle");
    scene.stage.onSpecialKeyUp(input::kKeyF1 + 4, 0, 0);
    ASSERT_EQ(figure.activeAnimation(), Walk);
    int keyframe = figure.keyframeIndex, substeps = 0, changes = 0;
    for (int frame = 0; frame < 240; ++frame) {
        scene.step();
        if (figure.keyframeIndex != keyframe) {
            keyframe = figure.keyframeIndex;
            substeps = 0;
            ++changes;
        } else {
            ++substeps;
        }
        const std::string expected =
            "figure 1 of 1: walk, keyframe " + std::to_string(keyframe + 1) + " of " +
            std::to_string(Walk->keyframes.size()) + ", " + std::to_string(substeps) + " substeps";
        ASSERT_EQ(figureLine(scene.stage), expected) << "frame " << frame;
    }
    EXPECT_GT(changes, 3) << "the walk goes through its keyframes";
}

TEST(StatusLine, TheFirstLineShowsPauseSlowMotionAndShotSpeedAsTheKeysSetThem) {
    SceneUnderTest scene;
    RagdollStage& stage = scene.stage;
    auto first = [&stage] { return statusLines(stage, stage.overlays.nowMicros()).at(0); };
    EXPECT_EQ(first().rfind("running  slow 1    shot 40  world ", 0), 0u) << first();
    stage.onKey('i', 0, 0);
    EXPECT_EQ(first().rfind("paused   slow 1    shot 40  world ", 0), 0u) << first();
    stage.onKey('i', 0, 0);
    stage.onSpecialKeyUp(input::kKeyF10, 0, 0);
    EXPECT_EQ(first().rfind("running  slow 1/2  shot 40  world ", 0), 0u) << first();
    stage.onSpecialKeyUp(input::kKeyF10, 0, 0);
    EXPECT_EQ(first().rfind("running  slow 1/4  shot 40  world ", 0), 0u) << first();
    stage.onKey('+', 0, 0);
    EXPECT_EQ(first().rfind("running  slow 1/4  shot 50  world ", 0), 0u) << first();

    stage.onKey('e', 0, 0);
    scene.step();  // one figure a step
    stage.onKey('e', 0, 0);
    EXPECT_EQ(figureLine(stage), "figure 3 of 3: idle");
    stage.onSpecialKeyUp(input::kKeyEnd, 0, 0);
    EXPECT_EQ(figureLine(stage), "figure 1 of 3: idle");
}

TEST(StatusLine, TheDumpsOutcomeShowsForThreeSeconds) {
    TemporaryFolder folder;
    SceneUnderTest scene;
    RagdollStage& stage = scene.stage;
    const double now = stage.overlays.nowMicros();
    EXPECT_EQ(statusLines(stage, now).size(), 2u);

    stage.onKey('=', 0, 0);
    stage.overlays.recordFrame(stage.lastDump);
    const double shown = stage.overlays.dumpShownSince;
    ASSERT_GE(shown, now);
    std::vector<std::string> lines = statusLines(stage, shown + 2.9e6);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "dump written to testFile.bullet");
    EXPECT_EQ(statusLines(stage, shown + 3.1e6).size(), 2u);

    // A folder in the dump's place: the rename over it fails, and the line says why.
    ASSERT_EQ(::remove("testFile.bullet"), 0);
    ASSERT_EQ(::mkdir("testFile.bullet", 0755), 0);
    stage.onKey('=', 0, 0);
    stage.overlays.recordFrame(stage.lastDump);
    lines = statusLines(stage, stage.overlays.dumpShownSince + 1e6);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "dump not written: " + stage.lastDump.error);
    EXPECT_FALSE(stage.lastDump.error.empty());
}

TEST(FrameMeter, SixtyFramesASecondWithAStepEachReadOneAsTheWorldsSpeed) {
    FrameMeter meter;
    EXPECT_EQ(meter.framesPerSecond(), 0);
    for (int frame = 0; frame <= 120; ++frame) {
        const double at = frame * 1e6 / 60;
        meter.recordSteps(at, 1);
        meter.recordFrame(at + 10);
    }
    EXPECT_NEAR(meter.frameMilliseconds(), 16.667, 0.01);
    EXPECT_NEAR(meter.framesPerSecond(), 60, 0.1);
    EXPECT_NEAR(meter.stepsPerSecond() / 60, 1.0, 0.02);
}

TEST(FrameMeter, OnlyTheLastSecondCounts) {
    FrameMeter meter;
    double at = 0;
    for (int frame = 0; frame < 300; ++frame, at += 1e6 / 60) {
        meter.recordSteps(at, 1);
        meter.recordFrame(at);
    }
    // Then 20 frames a second, with a step every other frame.
    for (int frame = 0; frame < 40; ++frame, at += 1e6 / 20) {
        meter.recordSteps(at, frame % 2);
        meter.recordFrame(at);
    }
    EXPECT_NEAR(meter.framesPerSecond(), 20, 0.5);
    EXPECT_NEAR(meter.stepsPerSecond(), 10, 1.1);
}

}  // namespace
