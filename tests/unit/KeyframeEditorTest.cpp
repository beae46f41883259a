// The workbench's Keyframes section without a window: a kept keyframe holds the targets the
// figure is going to, from every state it can be in; the kept animation plays through the player
// as any other and saves with the set in use to a file that reads back the same, float for float;
// every change is a record, and a recorded session that keeps, plays and saves replays to the same
// edited animation and the same world, and writes no file.

#include <gtest/gtest.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofConstraint.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "animation/Animation.h"
#include "animation/AnimationPlayer.h"
#include "animfiles/AnimationFile.h"
#include "app/DemoSession.h"
#include "app/GlutBinding.h"
#include "ragdoll/RagDoll.h"
#include "ragdoll/RigTables.h"
#include "rig/JointNames.h"
#include "scene/KeyframeEditor.h"
#include "session/HeadlessReplay.h"
#include "session/PanelControls.h"
#include "session/RecordingFormat.h"
#include "session/SessionLoop.h"
#include "session/SessionRecorder.h"
#include "session/SessionReplay.h"
#include "session/WorldChecksum.h"
#include "tests/support/AnimationDifference.h"
#include "tests/support/RecordedScene.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using Kind = InputEvent::Kind;

// How many times `what` stands in `text`.
int occurrences(const std::string& text, const std::string& what) {
    int found = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++found;
    return found;
}

// The saved animation files in the working folder.
std::vector<std::string> savedFiles() {
    std::vector<std::string> saved;
    const std::string listed = listFolder(".");
    for (size_t at = listed.find("joint6dof-animations-"); at != std::string::npos;
         at = listed.find("joint6dof-animations-", at + 1))
        saved.push_back(listed.substr(at, listed.find('\n', at) - at));
    return saved;
}

// The angle that joint `j`'s axis is expected to be kept at when `figure` has played `animation`
// (or nothing) in order up to its keyframeIndex: the target of the latest keyframe that lists the
// joint, clamped into its range; a joint no keyframe has listed yet stays at its rest angle.
btVector3 expectedAngles(const RagDoll& figure, const Animation* animation, int j) {
    const JointRange& range = *figure.jointRanges[j];
    for (int k = animation != nullptr ? figure.keyframeIndex : -1; k >= 0; --k)
        for (int t = 0; t < animation->keyframes[k].targets.size(); ++t) {
            const JointTarget& target = animation->keyframes[k].targets[t];
            if (target.joint == j)
                return btVector3(targetAngle(target, range, 0), targetAngle(target, range, 1),
                                 targetAngle(target, range, 2));
        }
    btVector3 rest = kJointRows[j].restAngles;
    for (int axis = 0; axis < 3; ++axis)
        rest[axis] = std::min(std::max(rest[axis], range.lower[axis]), range.upper[axis]);
    return rest;
}

TEST(KeyframeEditor, AKeptKeyframeHoldsEveryJointAtTheTargetItIsGoingToFromEveryState) {
    struct State {
        const char* name;
        // Brings the scene's active figure into the state; the animation it played last.
        std::function<const Animation*(SceneUnderTest&)> reach;
    };
    const auto playFor = [](SceneUnderTest& scene, const Animation* animation, int frames) {
        scene.stage.playAnimation(animation);
        scene.step(frames);
        return animation;
    };
    const State states[] = {
        {"at the spawn, in the rest pose", [](SceneUnderTest&) { return nullptr; }},
        {"sitting down", [&](SceneUnderTest& s) { return playFor(s, SitDown, 3); }},
        {"sat down, the animation over",
         [&](SceneUnderTest& s) {
             playFor(s, SitDown, 1);
             for (int frame = 0; frame < 1200 && s.stage.activeFigure()->playing; ++frame)
                 s.step();
             EXPECT_FALSE(s.stage.activeFigure()->playing);
             return SitDown;
         }},
        {"walking", [&](SceneUnderTest& s) { return playFor(s, Walk, 40); }},
        // Gym's keyframes list different joints: some still travel to an earlier keyframe's
        // target while the current one does not list them.
        {"in the gym", [&](SceneUnderTest& s) { return playFor(s, Gym, 90); }},
        {"the second figure, jumping",
         [&](SceneUnderTest& s) {
             s.stage.requestSpawn();
             s.step();
             s.stage.activeRagdoll = 1;
             return playFor(s, Jump, 30);
         }},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        SceneUnderTest scene;
        const Animation* played = state.reach(scene);
        const RagDoll& figure = *scene.stage.activeFigure();
        KeyframeEditor editor;
        editor.setDuration(0.25f);
        editor.setForce(2000);
        ASSERT_TRUE(editor.keep(figure));
        ASSERT_EQ(editor.edited().keyframes.size(), 1);
        const Keyframe& kept = editor.edited().keyframes[0];
        EXPECT_EQ(kept.duration, 0.25f);
        ASSERT_EQ(kept.targets.size(), JointCount) << "a joint left out";
        for (int j = 0; j < JointCount; ++j) {
            SCOPED_TRACE(kJointNames[j]);
            EXPECT_EQ(kept.targets[j].joint, j);
            EXPECT_EQ(kept.targets[j].motorForce, 2000.f);
            const btVector3 want = expectedAngles(figure, played, j);
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(kept.targets[j].angles[axis], want[axis], 1e-6f) << "axis " << axis;
        }
    }
}

TEST(KeyframeEditor, TheSlidersSetTheSelectedKeptKeyframeOrTheNextOne) {
    SceneUnderTest scene;
    const RagDoll& figure = *scene.stage.activeFigure();
    KeyframeEditor editor;
    for (int k = 0; k < 3; ++k)
        editor.keep(figure);
    editor.select(2);
    EXPECT_EQ(editor.selected(), 2);
    editor.setDuration(1.5f);
    editor.setForce(20);
    const Animation& kept = editor.edited();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(kept.keyframes[k].duration, k == 1 ? 1.5f : KeyframeEditor::kFirstDuration);
        ASSERT_EQ(kept.keyframes[k].targets.size(), JointCount);
        for (int t = 0; t < JointCount; ++t)
            EXPECT_EQ(kept.keyframes[k].targets[t].motorForce, k == 1 ? 20.f : 0.f);
    }
    EXPECT_EQ(editor.selectedDuration(), 1.5f);
    EXPECT_EQ(editor.selectedForce(), 20.f);
    // A place beyond the kept ones changes nothing; 0 is the next keyframe, which keeps its own.
    editor.select(4);
    EXPECT_EQ(editor.selected(), 2);
    editor.select(0);
    EXPECT_EQ(editor.selectedDuration(), KeyframeEditor::kFirstDuration);
    editor.setDuration(0.2f);
    EXPECT_EQ(kept.keyframes[1].duration, 1.5f);
    // A keep goes back to the next keyframe; dropping the selected one too.
    editor.select(3);
    editor.keep(figure);
    EXPECT_EQ(editor.selected(), 0);
    EXPECT_EQ(kept.keyframes[3].duration, 0.2f);
    editor.select(4);
    editor.dropLast();
    EXPECT_EQ(editor.selected(), 0);
    editor.select(2);
    editor.dropLast();
    EXPECT_EQ(editor.selected(), 2);
}

TEST(KeyframeEditor, KeepsAtMostItsLimitAndDropsTheLast) {
    SceneUnderTest scene;
    KeyframeEditor editor;
    for (int k = 0; k < KeyframeEditor::kMostKeyframes; ++k)
        ASSERT_TRUE(editor.keep(*scene.stage.activeFigure()));
    EXPECT_FALSE(editor.keep(*scene.stage.activeFigure()));
    EXPECT_EQ(editor.edited().keyframes.size(), KeyframeEditor::kMostKeyframes);
    editor.dropLast();
    EXPECT_EQ(editor.edited().keyframes.size(), KeyframeEditor::kMostKeyframes - 1);
    KeyframeEditor empty;
    empty.dropLast();
    EXPECT_EQ(empty.edited().keyframes.size(), 0);
    EXPECT_EQ(empty.playable(scene.stage.ragdolls, scene.stage.animationChoices()), nullptr);
}

TEST(KeyframeEditor, TheSavedSetIsTheSetInUseAndTheEditedAnimationUnderAFreeName) {
    SceneUnderTest scene;
    KeyframeEditor editor;
    const float durations[] = {0.07f, 1.5f, 0.5f};
    const float forces[] = {1e9f, 0, 20};
    for (int k = 0; k < 3; ++k) {
        scene.stage.playAnimation(k == 0 ? Jump : k == 1 ? Gym : SitDown);
        scene.step(20);
        editor.setDuration(durations[k]);
        editor.setForce(forces[k]);
        editor.keep(*scene.stage.activeFigure());
    }
    const AnimationSet builtin = builtinAnimationSet();
    const AnimationSet saved = editor.savedSet(builtin);
    ASSERT_EQ(saved.animations.size(), 7u);
    EXPECT_EQ(saved.animations.back().name, "Kept");
    EXPECT_EQ(animationDifference(editor.edited(), *saved.animations.back().animation), "");
    // Float for float through the file's text.
    const AnimationFileReading read = readAnimationText(animationFileText(saved), "k.toml");
    ASSERT_TRUE(read.ok()) << read.errors.front();
    EXPECT_EQ(setDifference(saved, read.set), "");
    EXPECT_EQ(read.set.find("Kept")->keyframes.size(), 3);

    // Beside a set that has a "Kept" already, the next free name.
    AnimationSet withKept = builtin;
    withKept.animations.push_back({"Kept", Walk});
    withKept.animations.push_back({"Kept2", Walk});
    EXPECT_EQ(KeyframeEditor::nameBeside(withKept), "Kept3");
}

TEST(KeyframeEditor, SavedFileNamesAreStampedAndNeverReplaceAnother) {
    // 2027-01-02 15:04:05 in the local time zone.
    std::tm parts{};
    parts.tm_year = 127;
    parts.tm_mon = 0;
    parts.tm_mday = 2;
    parts.tm_hour = 15;
    parts.tm_min = 4;
    parts.tm_sec = 5;
    parts.tm_isdst = -1;
    const long long when = std::mktime(&parts);
    EXPECT_EQ(savedAnimationsName(when, [](const std::string&) { return false; }),
              "joint6dof-animations-20270102-150405.toml");
    static int taken;
    taken = 2;
    EXPECT_EQ(savedAnimationsName(when, [](const std::string&) { return taken-- > 0; }),
              "joint6dof-animations-20270102-150405-3.toml");
}

TEST(KeyframeEditor, PlayingTheKeptAnimationDrivesTheKeptTargetsAndACopyIsFilledAgainWhenFree) {
    SceneUnderTest scene;
    RagdollStage& stage = scene.stage;
    stage.playAnimation(SitDown);
    scene.step(5);
    stage.onPanelControl(panel_control::Keep, 0);
    stage.onPanelControl(panel_control::Duration, 0.3f);
    stage.playAnimation(StandUp);
    scene.step(5);
    stage.onPanelControl(panel_control::Keep, 0);
    stage.onPanelControl(panel_control::PlayKept, 0);
    RagDoll& figure = *stage.activeFigure();
    const Animation* playing = figure.activeAnimation();
    ASSERT_NE(playing, nullptr);
    ASSERT_NE(playing, &stage.keyframeEditor.edited()) << "the figure plays the edited records";
    EXPECT_EQ(animationDifference(stage.keyframeEditor.edited(), *playing), "");
    EXPECT_EQ(snapshotOf(stage).animation, "Kept");
    // The first keyframe's targets are where the motors go, or are held.
    const Keyframe& first = playing->keyframes[0];
    EXPECT_EQ(figure.keyframeIndex, 0);
    ASSERT_EQ(first.targets.size(), JointCount);
    for (int j = 0; j < JointCount; ++j)
        for (int axis = 0; axis < 3; ++axis) {
            const btRotationalLimitMotor& motor = *figure.joints[j]->getRotationalLimitMotor(axis);
            const float want = first.targets[j].angles[axis];
            EXPECT_TRUE(motor.m_loLimit == want || motor.m_hiLimit == want)
                << kJointNames[j] << " axis " << axis;
        }
    // Keeping on while it plays leaves the played copy as it was.
    stage.onPanelControl(panel_control::Keep, 0);
    EXPECT_EQ(playing->keyframes.size(), 2);
    // The figure holds its copy; a play after the change makes another. Without a change since,
    // a play takes the last copy again; after one, the copy no figure holds is filled again.
    stage.onPanelControl(panel_control::PlayKept, 0);
    const Animation* second = figure.activeAnimation();
    EXPECT_NE(second, playing);
    EXPECT_EQ(second->keyframes.size(), 3);
    stage.playAnimation(Walk);
    stage.onPanelControl(panel_control::PlayKept, 0);
    EXPECT_EQ(figure.activeAnimation(), second);
    stage.onPanelControl(panel_control::DropLast, 0);
    stage.onPanelControl(panel_control::PlayKept, 0);
    EXPECT_EQ(figure.activeAnimation(), playing) << "a copy more than the figures and one";
    EXPECT_EQ(playing->keyframes.size(), 2);
    EXPECT_EQ(second->keyframes.size(), 3);
}

// A live session in-process, recorded, that the test drives by the panel's changes.
class KeptSession : public ::testing::Test, protected RecordedScene {
protected:
    void SetUp() override { ASSERT_TRUE(opened); }
    void input(Kind kind, int control, float value = 0) {
        InputEvent event;
        event.kind = kind;
        event.values[0] = control;
        event.setting = value;
        loop.input(event);
    }
    void press(int control) { input(Kind::Button, control); }
    void set(int control, float value) { input(Kind::Setting, control, value); }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            loop.idle();
    }

    // What the replay of the recorded session said and whether it failed.
    struct Replayed {
        bool failed = true;
        std::string summary;
        std::string said;  // its standard error
    };
    // Replays the recorded session into `replayed` without a window.
    void replayInto(SceneUnderTest& replayed, Replayed& outcome) {
        Recording recording;
        std::string error;
        ASSERT_TRUE(recording_format::parse(fileBytes(recordingPath()), "s.txt", recording, error))
            << error;
        DemoSession replaySession(replayed.stage);
        SessionReplay replay(std::move(recording), replaySession, glutPlatform());
        testing::internal::CaptureStderr();
        replayWithoutWindow(replaySession, glutPlatform(), replay, false);
        outcome.said = testing::internal::GetCapturedStderr();
        outcome.failed = replay.failed();
        outcome.summary = replay.summary();
    }
};

// A user poses the active figure, keeps three poses as keyframes, plays and saves them, and the
// saved file loads back and plays the same; the session replays to the same edited animation,
// the same world, and writes no file.
TEST_F(KeptSession, ThreePosesKeptPlayedAndSavedLoadBackAndPlayTheSameAndReplayExactly) {
    loop.start();
    RagdollStage& stage = scene.stage;
    // Three poses: the figure sat down, then crouched for a jump, then standing with its arms out
    // of the gym, each with its own duration and force.
    const int poses[] = {1, 3, 4};  // SitDown, Jump, Gym in the set in use
    float durations[] = {0.4f, 0.15f, 1.2f};
    const float forces[] = {0, 500000, 50};
    for (int k = 0; k < 3; ++k) {
        set(panel_control::Play, float(poses[k]));
        frames(40);
        set(panel_control::Duration, durations[k]);
        set(panel_control::Force, forces[k]);
        press(panel_control::Keep);
        frames(5);
    }
    // The second kept keyframe takes a longer duration afterwards.
    set(panel_control::Select, 2);
    set(panel_control::Duration, 0.8f);
    set(panel_control::Select, 0);
    durations[1] = 0.8f;
    const Animation kept = stage.keyframeEditor.edited();
    ASSERT_EQ(kept.keyframes.size(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(kept.keyframes[k].duration, durations[k]);
        EXPECT_EQ(kept.keyframes[k].targets[0].motorForce, forces[k]);
    }
    press(panel_control::PlayKept);
    const Animation* played = stage.activeFigure()->activeAnimation();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(animationDifference(kept, *played), "");
    frames(120);
    press(panel_control::Save);
    frames(2);
    loop.closed();
    loop.finish();
    const btVector3 livePelvis =
        stage.activeFigure()->bodies[Pelvis]->getWorldTransform().getOrigin();

    // The file: in the working folder, the built-in six and the kept animation.
    const std::vector<std::string> saved = savedFiles();
    ASSERT_EQ(saved.size(), 1u);
    const std::string name = saved[0];
    EXPECT_EQ(name.size(), std::string("joint6dof-animations-20270102-150405.toml").size()) << name;
    const AnimationFileReading read = readAnimationFile(name);
    ASSERT_TRUE(read.ok()) << read.errors.front();
    EXPECT_EQ(setDifference(stage.keyframeEditor.savedSet(builtinAnimationSet()), read.set), "");
    const Animation* loaded = read.set.find("Kept");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(animationDifference(kept, *loaded), "");

    // Loaded back, it plays the same: from the same world, the same bodies, bit for bit.
    SceneUnderTest fromKept, fromFile;
    RagdollStage* stages[] = {&fromKept.stage, &fromFile.stage};
    const Animation* animations[] = {played, loaded};
    for (int s = 0; s < 2; ++s) {
        stages[s]->playAnimation(SitDown);
        for (int frame = 0; frame < 30; ++frame)
            stages[s]->advanceWorld(RagdollStage::kMaxFrameMicros);
        stages[s]->playAnimation(animations[s]);
        for (int frame = 0; frame < 200; ++frame)
            stages[s]->advanceWorld(RagdollStage::kMaxFrameMicros);
    }
    EXPECT_EQ(worldChecksum(*fromKept.world()), worldChecksum(*fromFile.world()));
    EXPECT_EQ(fromKept.stage.activeFigure()->keyframeIndex, 2) << "it did not play to its end";

    // The recording replays to the same edited animation and world, and saves nothing.
    const std::string text = fileBytes(recordingPath());
    const auto count = [&text](const std::string& what) { return occurrences(text, what); };
    EXPECT_EQ(count(" keep\n"), 3) << text;
    EXPECT_EQ(count(" duration 0.4\n") + count(" duration 0.15\n") + count(" duration 1.2\n") +
                  count(" duration 0.8\n"),
              4);
    EXPECT_EQ(count(" select 2\n") + count(" select 0\n"), 2);
    EXPECT_EQ(count(" force 0\n") + count(" force 500000\n") + count(" force 50\n"), 3);
    EXPECT_EQ(count(" playkept\n"), 1);
    EXPECT_EQ(count(" save\n"), 1);
    ASSERT_EQ(std::remove(name.c_str()), 0);
    SceneUnderTest replayed;
    Replayed replay;
    ASSERT_NO_FATAL_FAILURE(replayInto(replayed, replay));
    EXPECT_FALSE(replay.failed) << replay.summary;
    EXPECT_EQ(animationDifference(kept, replayed.stage.keyframeEditor.edited()), "");
    EXPECT_EQ(worldChecksum(*replayed.world()), worldChecksum(*scene.world()));
    EXPECT_EQ(replayed.stage.activeFigure()->bodies[Pelvis]->getWorldTransform().getOrigin(),
              livePelvis);
    EXPECT_TRUE(savedFiles().empty()) << "the replay saved a file";
}

// Two saves live write two files, the second beside the first; their replay writes none and says
// so once.
TEST_F(KeptSession, TwoSavesWriteTwoFilesAndTheirReplayWritesNoneAndSaysSoOnce) {
    loop.start();
    press(panel_control::Keep);
    press(panel_control::Save);
    press(panel_control::Save);
    loop.closed();
    loop.finish();
    const std::vector<std::string> saved = savedFiles();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(fileBytes(saved[0]), fileBytes(saved[1]));
    for (const std::string& name : saved)
        ASSERT_EQ(std::remove(name.c_str()), 0);

    SceneUnderTest replayed;
    Replayed replay;
    ASSERT_NO_FATAL_FAILURE(replayInto(replayed, replay));
    EXPECT_EQ(occurrences(replay.said, "writes no animation file"), 1) << replay.said;
    EXPECT_TRUE(savedFiles().empty());
}

// The Joints section's sliders pose the figure and the Keyframes section keeps what they set: three
// poses made by recorded target settings on three joints, each kept a few frames later (its
// motors still on their way: a keep takes where they head), hold those targets clamped into the
// joints' ranges, and the session replays to the same kept animation.
TEST_F(KeptSession, PosesSetWithTheJointSlidersAreKeptAsTheySetThem) {
    loop.start();
    frames(2);
    const RagDoll& figure = *scene.stage.activeFigure();
    const int joints[] = {RightHip, LeftKnee, RightElbow};
    // Each joint's first axis that its range lets move, and targets at a quarter, a half and
    // three quarters of it; the last pose asks for more than the range, which clamps it.
    int axes[3];
    for (int j = 0; j < 3; ++j) {
        const JointRange& range = *figure.jointRanges[joints[j]];
        axes[j] = 0;
        while (axes[j] < 2 && range.upper[axes[j]] - range.lower[axes[j]] < 1e-3f)
            ++axes[j];
    }
    double wanted[3][3];  // [pose][joint] in radians, as the kept keyframe holds them
    for (int pose = 0; pose < 3; ++pose) {
        for (int j = 0; j < 3; ++j) {
            const JointRange& range = *figure.jointRanges[joints[j]];
            const double low = range.lower[axes[j]], high = range.upper[axes[j]];
            const double degrees = pose == 2 ? 180
                                             : std::round((low + (high - low) * 0.25 * (pose + 1)) *
                                                          double(SIMD_DEGS_PER_RAD) * 10) /
                                                   10;
            set(panel_control::targetControl(joints[j], axes[j]), float(degrees));
            wanted[pose][j] = std::min(double(btScalar(degrees * double(SIMD_RADS_PER_DEG))), high);
        }
        frames(3);
        press(panel_control::Keep);
    }
    const Animation kept = scene.stage.keyframeEditor.edited();
    ASSERT_EQ(kept.keyframes.size(), 3);
    for (int pose = 0; pose < 3; ++pose)
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE("pose " + std::to_string(pose + 1) + ", " + kJointNames[joints[j]]);
            const JointTarget& target = kept.keyframes[pose].targets[joints[j]];
            EXPECT_EQ(target.joint, joints[j]);
            EXPECT_NEAR(target.angles[axes[j]], wanted[pose][j], 1e-5);
        }
    loop.closed();
    loop.finish();

    SceneUnderTest replayed;
    Replayed replay;
    ASSERT_NO_FATAL_FAILURE(replayInto(replayed, replay));
    EXPECT_FALSE(replay.failed) << replay.summary;
    EXPECT_EQ(animationDifference(kept, replayed.stage.keyframeEditor.edited()), "");
}

}  // namespace
