// Animation files: the six built-in animations written and read back float for float, the
// shortest decimals of degrees, every located message of a bad file, the options, the watch of a
// changing file, and the stage's keys and reloads on a real file.

#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "animation/Animation.h"
#include "animation/AnimationNames.h"
#include "animation/AnimationSet.h"
#include "animation/AnimationText.h"
#include "animfiles/AnimationFile.h"
#include "animfiles/AnimationOptions.h"
#include "animfiles/AnimationWatch.h"
#include "app/GlutSession.h"
#include "ragdoll/RagDoll.h"
#include "rig/Degrees.h"
#include "tests/support/AnimationDifference.h"
#include "tests/support/AnimationSlots.h"
#include "tests/support/BehaviourTable.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// Compares bytes, not values: 0 and -0 differ here though == calls them equal.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every record of the two sets, field by field, bit for bit.
void expectSameRecords(const AnimationSet& expected, const AnimationSet& actual) {
    // setDifference gives text, so a failure prints what differs instead of a bare false.
    EXPECT_EQ(setDifference(expected, actual), "");
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a mismatch
// where the text is compared.
std::string readWhole(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before the caller's next line reads it.
void writeWhole(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::trunc) << text;
}

// Goes from records to text, back to records and to text again. The first comparison catches a
// value lost on the way, the second a change of order or number format.
TEST(AnimationFileRoundTrip, TheSixWrittenReadBackFloatForFloatAndWriteTheSameText) {
    const AnimationSet builtin = builtinAnimationSet();
    const std::string text = animationFileText(builtin);
    const AnimationFileReading reading = readAnimationText(text, "six.toml");
    // The message is built only when the assertion fails, so errors.front() is not touched on a
    // good reading.
    ASSERT_TRUE(reading.ok()) << reading.errors.front();
    expectSameRecords(builtin, reading.set);
    // Gym is written whole, with the keyframe it takes from StandUp.
    EXPECT_EQ(reading.set.find("Gym")->keyframes.size(), 6);
    EXPECT_EQ(animationFileText(reading.set), text);
    // In whole degrees, as the tables write them.
    EXPECT_NE(text.find("{ joint = \"RightShoulder\", angles = [0, -90, -180], force = 5000000 }"),
              std::string::npos);
    // A force of 1e9 has to be written out in digits, without an exponent.
    EXPECT_NE(text.find("{ joint = \"RightHip\", angles = [0, 0, 0], force = 1000000000 }"),
              std::string::npos);
}

// Runs the behaviour table on animations that went through a file. The table must equal the one
// recorded in the source tree, so a difference too small to notice in the text would still show in
// the simulated motion.
TEST(AnimationFileRoundTrip, TheBehaviourTableOfTheWrittenFileIsTheCheckedInOne) {
#if !defined(__x86_64__) || defined(__FMA__)
    // GTEST_SKIP returns from the test, so on such a build the rest is compiled but not run.
    GTEST_SKIP() << "the checked-in table is exact on x86-64 without fused multiply-add only";
#endif
    TemporaryFolder folder;
    std::string error;
    ASSERT_TRUE(writeAnimationFile("six.toml", builtinAnimationSet(), error)) << error;
    // Taken before the fill, for two uses: to prove below that each slot changed, and to put the
    // slots back.
    const SlotAnimations builtin = slotAnimations();
    ASSERT_TRUE(fillSlotsFromFile("six.toml", error)) << error;
    // A slot that still equals its old value was not filled. Without this check the table could
    // match simply because the built-in animations had played.
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(slotAnimations().slots[i], builtin.slots[i]) << "slot " << i << " not filled";
    const std::string table = behaviourTable();
    // The slots are shared state, not this test's own, so they go back as soon as the table is
    // made and before the comparison.
    restoreSlots(builtin);
    // TemporaryFolder has changed the working folder, so the reference is reached through the
    // source folder the build defines.
    const std::string checkedIn = readWhole(JOINT6DOF_SOURCE_DIR "/tests/reference/behaviour.txt");
    EXPECT_EQ(table, checkedIn);
}

struct DegreesCase {
    double degrees;
    const char* text;
};

TEST(AnimationFileNumbers, DegreesAreTheShortestDecimalThatGivesTheSameFloat) {
    const DegreesCase cases[] = {{40, "40"},           {-81, "-81"},     {0, "0"},
                                 {-180, "-180"},       {12.5, "12.5"},   {89.1, "89.1"},
                                 {0.3, "0.3"},         {-0.05, "-0.05"}, {1e-6, "1e-06"},
                                 {123.456, "123.456"}, {720, "720"}};
    for (const DegreesCase& c : cases) {
        SCOPED_TRACE(c.text);
        const float radians = radiansFromDegrees(c.degrees);
        EXPECT_EQ(degreesText(radians), c.text);
    }
    // Zero keeps its sign in the text, or a negative zero would not read back with the same bits.
    EXPECT_EQ(degreesText(-0.0f), "-0");
    // Every whole degree as a whole number.
    for (int d = -720; d <= 720; ++d)
        ASSERT_EQ(degreesText(radiansFromDegrees(d)), std::to_string(d));
    // Floats that no short decimal gives read back bit for bit.
    for (float radians = -7.f; radians < 7.f; radians = std::nextafter(radians, 8.f) + 1.37e-3f) {
        // The loop steps by a little over 0.00137 from -7 to 7, so about ten thousand floats pass
        // through here. The nextafter in each step keeps them from lying on an even grid.
        const std::string text = degreesText(radians);
        ASSERT_TRUE(sameBits(radiansFromDegrees(std::strtod(text.c_str(), nullptr)), radians))
            << radians << " written " << text;
    }
}

// Durations and forces are written without the conversion to degrees, so they have their own pair
// of functions. The values mix short decimals, large round numbers and 3.3333333, which needs many
// digits.
TEST(AnimationFileNumbers, DurationsAndForcesReadBackAsTheirFloats) {
    for (const float value : {0.1f, 0.15f, 0.01f, 0.85f, 500000.f, 1e9f, 3.3333333f, 1e-7f}) {
        float read = 0;
        // The assertion stops the test when the text is not taken as a number, since `read` would
        // then say nothing about the value.
        ASSERT_TRUE(floatFromText(floatText(value), read)) << floatText(value);
        EXPECT_TRUE(sameBits(read, value)) << floatText(value);
    }
    EXPECT_EQ(floatText(1e9f), "1000000000");
    EXPECT_EQ(floatText(0.1f), "0.1");
}

// A keyframe of one target around the `target` text, for the cases below.
std::string oneTarget(const std::string& target, const std::string& keyframe = "duration = 0.5") {
    return "[[animation]]\nname = \"A\"\n\n[[animation.keyframe]]\n" + keyframe +
           "\ntargets = [\n  " + target + ",\n]\n";
}

// `what` labels the case in a failure; `errors` is the complete list of messages expected, in
// order.
struct BadFile {
    const char* what;
    std::string text;
    std::vector<std::string> errors;
};

TEST(AnimationFileErrors, EachProblemIsSaidAtItsPlace) {
    const BadFile cases[] = {
        {"bad syntax",
         "[[animation]]\nname = \"A\nloop = true\n",
         {"bad.toml:2: [error] toml::parse_basic_string: the next token is not a valid string"}},
        {"no animation",
         "",
         {"bad.toml:1:1: expected animations as [[animation]] tables, found none"}},
        {"an unknown key at the top",
         "animations = 1\n",
         {"bad.toml:1:1: expected animations as [[animation]] tables, found none",
          "bad.toml:1:14: expected the key animation at the top ([[animation]]), found the key "
          "\"animations\""}},
        {"an unknown key in an animation",
         "[[animation]]\nname = \"A\"\nlop = true\n[[animation.keyframe]]\nduration = 1\n",
         {"bad.toml:3:7: expected the key name, loop or keyframe in an animation, found the key "
          "\"lop\""}},
        {"an animation without keyframes",
         "[[animation]]\nname = \"A\"\n",
         {"bad.toml:1:1: expected at least one keyframe ([[animation.keyframe]]), found none"}},
        {"no name",
         "[[animation]]\nloop = true\n[[animation.keyframe]]\nduration = 1\n",
         {"bad.toml:1:1: expected the animation's name (the key name), found none"}},
        {"a name used twice",
         "[[animation]]\nname = \"A\"\n[[animation.keyframe]]\nduration = 1\n"
         "[[animation]]\nname = \"A\"\n[[animation.keyframe]]\nduration = 1\n",
         {"bad.toml:6:8: expected a name that no other animation has (line 2 has it), found the "
          "string \"A\""}},
        {"a name longer than a recording keeps",
         "[[animation]]\nname = \"" + std::string(33, 'n') +
             "\"\n[[animation.keyframe]]\nduration = 1\n",
         {"bad.toml:2:8: expected a name of at most 32 bytes, found the string \"" +
          std::string(33, 'n') + "\""}},
        {"loop of a wrong type",
         "[[animation]]\nname = \"A\"\nloop = \"yes\"\n[[animation.keyframe]]\nduration = 1\n",
         {"bad.toml:3:8: expected loop = true or false, found the string \"yes\""}},
        {"a zero duration",
         oneTarget("{ joint = \"RightHip\", angles = [0, 0, 0] }", "duration = 0"),
         {"bad.toml:5:12: expected a positive duration in seconds, found the number 0"}},
        {"a negative duration",
         oneTarget("{ joint = \"RightHip\", angles = [0, 0, 0] }", "duration = -0.5"),
         {"bad.toml:5:12: expected a positive duration in seconds, found the number -0.5"}},
        {"a duration that is not a number",
         oneTarget("{ joint = \"RightHip\", angles = [0, 0, 0] }", "duration = \"1 s\""),
         {"bad.toml:5:12: expected a positive duration in seconds, found the string \"1 s\""}},
        {"a keyframe without a duration",
         oneTarget("{ joint = \"RightHip\", angles = [0, 0, 0] }", "# none"),
         {"bad.toml:4:1: expected the keyframe's duration in seconds (the key duration), found "
          "none"}},
        {"an unknown joint, its bytes escaped",
         oneTarget("{ joint = \"RightHip\\u001b[2J\", angles = [0, 0, 0] }"),
         {"bad.toml:7:13: expected a joint name (PelvisSpine, SpineHead, LeftHip, LeftKnee, "
          "RightHip, RightKnee, LeftShoulder, LeftElbow, RightShoulder, RightElbow), found the "
          "string \"RightHip\\x1b[2J\""}},
        {"two angles",
         oneTarget("{ joint = \"RightHip\", angles = [0, 0] }"),
         {"bad.toml:7:34: expected three angles in degrees about X, Y and Z, [x, y, z], found an "
          "array of 2"}},
        {"an angle that is not a number",
         oneTarget("{ joint = \"RightHip\", angles = [0, true, 0] }"),
         {"bad.toml:7:38: expected an angle in degrees about Y, found true"}},
        {"an angle that is not finite",
         oneTarget("{ joint = \"RightHip\", angles = [inf, 0, 0] }"),
         {"bad.toml:7:35: expected an angle in degrees about X, found the number inf"}},
        {"a force of zero",
         oneTarget("{ joint = \"RightHip\", angles = [0, 0, 0], force = 0 }"),
         {"bad.toml:7:53: expected a positive motor force (leave force out for the joint's own "
          "default), found the number 0"}},
        {"an unknown key in a target",
         oneTarget("{ joint = \"RightHip\", angles = [0, 0, 0], forse = 5 }"),
         {"bad.toml:7:53: expected the key joint, angles or force in a target, found the key "
          "\"forse\""}},
        {"a target without its joint",
         oneTarget("{ angles = [0, 0, 0] }"),
         {"bad.toml:7:3: expected the target's joint (the key joint), found none"}},
        {"two targets for one joint",
         oneTarget("{ joint = \"RightHip\", angles = [0, 0, 0] },\n  { joint = \"RightHip\", "
                   "angles = [1, 0, 0] }"),
         {"bad.toml:8:13: expected one target for each joint in a keyframe (RightHip has one at "
          "line 7), found a second one"}},
    };
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.what);
        const AnimationFileReading reading = readAnimationText(bad.text, "bad.toml");
        // The whole lists are compared, so a message too many or in another order fails as well as
        // a wrong one.
        EXPECT_EQ(reading.errors, bad.errors);
        // A text with an error yields no animations at all, not the ones read before the error.
        EXPECT_TRUE(reading.set.animations.empty());
    }
}

// RightKnee's X range ends at 126 degrees and the file asks for 130. That is a warning, so the
// reading still counts as good, and the angle is kept at 130 rather than cut to 126.
TEST(AnimationFileErrors, AnAngleOutsideTheRangeIsReadAndSaidAsAWarning) {
    const AnimationFileReading reading =
        readAnimationText(oneTarget("{ joint = \"RightKnee\", angles = [130, 0, 0] }"), "a.toml");
    ASSERT_TRUE(reading.ok()) << reading.errors.front();
    EXPECT_EQ(reading.warnings,
              std::vector<std::string>{
                  "a.toml:7:36: warning: RightKnee X 130 degrees is outside the joint's range, 0 "
                  "to 126 degrees: the figure stops at the range's end"});
    EXPECT_TRUE(sameBits(reading.set.find("A")->keyframes[0].targets[0].angles[0],
                         radiansFromDegrees(130)));
    // The target names no force, and the record then holds 0.
    EXPECT_EQ(reading.set.find("A")->keyframes[0].targets[0].motorForce, 0.f);
}

// There is no text to point into, so the message has the file's name without a line or column.
TEST(AnimationFileErrors, AFileThatCannotBeReadIsSaidWithItsName) {
    const AnimationFileReading reading = readAnimationFile("/nonexistent/a.toml");
    EXPECT_EQ(reading.errors, std::vector<std::string>{"/nonexistent/a.toml: cannot read it: No "
                                                       "such file or directory"});
}

TEST(AnimationFileErrors, AFileLargerThanAnyAnimationFileIsRefusedAfterABoundedRead) {
    TemporaryFolder folder;
    const std::string huge = folder.path() + "/huge.toml";
    std::ofstream(huge) << "# nothing but a comment\n";
    ASSERT_EQ(::truncate(huge.c_str(), 1ll << 31), 0);  // sparse: 2 GiB of zeros after the comment
    // The two files test different things: the sparse one has a huge size on record, while
    // /dev/zero reports no size and never ends, so a limit has to hold on the bytes read too.
    for (const std::string& file : {huge, std::string("/dev/zero")}) {
        const AnimationFileReading reading = readAnimationFile(file);
        EXPECT_EQ(reading.errors,
                  std::vector<std::string>{
                      file + ": larger than 16 MiB, which no animation file needs: not read"});
    }
    // The largest file taken is read whole.
    const std::string largest = folder.path() + "/largest.toml";
    std::ofstream(largest) << "# a comment\n";
    // Exactly the limit, which must still be accepted: the boundary belongs to the allowed sizes.
    ASSERT_EQ(::truncate(largest.c_str(), kLargestAnimationFile), 0);
    const AnimationFileReading reading = readAnimationFile(largest);
    // The zeros after the comment are not TOML, so one error is expected. It must not be the one
    // about size, which shows that the file got past the limit.
    ASSERT_EQ(reading.errors.size(), 1u);
    EXPECT_EQ(reading.errors[0].find("larger than"), std::string::npos) << reading.errors[0];
}

// `left` is the command line expected after the call; an empty `animations` or `write` means that
// the option was not given.
struct OptionsCase {
    std::vector<const char*> arguments;
    bool accepted;
    std::vector<std::string> left;
    const char* animations;
    const char* write;
};

// In the first case the second --animations follows -display and stays in the line, though it has
// no path. The refused cases are an option at the end, an option followed by another option's
// name, and an empty path.
TEST(AnimationFileOptions, TakenOutOfTheCommandLineBeforeGlutSeesIt) {
    const OptionsCase cases[] = {
        {{"p", "--animations", "a.toml", "-display", "--animations"},
         true,
         {"p", "-display", "--animations"},
         "a.toml",
         ""},
        {{"p", "--write-animations", "b.toml", "-geometry", "1x1"},
         true,
         {"p", "-geometry", "1x1"},
         "",
         "b.toml"},
        {{"p", "--animations"}, false, {}, "", ""},
        {{"p", "--animations", "--write-animations", "x"}, false, {}, "", ""},
        {{"p", "--write-animations", ""}, false, {}, "", ""},
    };
    for (const OptionsCase& c : cases) {
        std::vector<char*> argv;
        // The cast only gives the arguments the type that main's argv has.
        for (const char* argument : c.arguments)
            argv.push_back(const_cast<char*>(argument));
        // As in main, a null pointer follows the last argument and argc does not count it.
        argv.push_back(nullptr);
        int argc = int(c.arguments.size());
        AnimationOptions options;
        std::string error;
        // The trace shows the second argument, so each case needs at least two.
        SCOPED_TRACE(c.arguments[1]);
        ASSERT_EQ(takeAnimationOptions(argc, argv.data(), options, error), c.accepted) << error;
        // For a refused line only the refusal is checked, not what is left in argv or in the
        // options.
        if (!c.accepted)
            continue;
        // The call lowers argc, so the arguments that remain are the first argc entries of argv.
        EXPECT_EQ(std::vector<std::string>(argv.begin(), argv.begin() + argc), c.left);
        EXPECT_EQ(options.animationsPath, c.animations);
        EXPECT_EQ(options.writePath, c.write);
    }
}

// Times are in microseconds, so 1e6 is one second. An empty result means nothing new; otherwise
// the result holds a reading, which may be a good one or a list of errors. The steps share one
// watch and build on each other's times, so they cannot be reordered.
TEST(AnimationFileWatching, AChangeIsReadAtTheFirstLookASecondAfterTheLast) {
    TemporaryFolder folder;
    const std::string first = oneTarget("{ joint = \"RightHip\", angles = [10, 0, 0] }");
    writeWhole("a.toml", first);
    // The watch is given the text already in use, so its first look at the same text reports
    // nothing.
    AnimationFileWatch watch("a.toml", first);
    EXPECT_FALSE(watch.check(0)) << "unchanged";
    writeWhole("a.toml", oneTarget("{ joint = \"RightHip\", angles = [20, 0, 0] }"));
    // The look at 0 was the last one, so 0.999 s is too early. The change stays unreported and
    // must turn up at the next look, at 1 s.
    EXPECT_FALSE(watch.check(0.999e6)) << "looked again within a second";
    std::optional<AnimationFileReading> reading = watch.check(1e6);
    ASSERT_TRUE(reading && reading->ok());
    EXPECT_TRUE(sameBits(reading->set.find("A")->keyframes[0].targets[0].angles[0],
                         radiansFromDegrees(20)));
    EXPECT_FALSE(watch.check(2e6)) << "read once";

    writeWhole("a.toml",
               oneTarget("{ joint = \"RightHip\", angles = [20, 0, 0] }", "duration = 0"));
    // A text with an error is handed over as a reading too, so that the caller can show the
    // message; the next look at the same bad text is silent.
    reading = watch.check(3e6);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->errors, std::vector<std::string>{"a.toml:5:12: expected a positive "
                                                        "duration in seconds, found the number 0"});
    EXPECT_FALSE(watch.check(4e6)) << "said once";

    // A vanished file counts as a change: it is reported once as an error, then not again while it
    // stays away.
    std::remove("a.toml");
    reading = watch.check(5e6);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->errors.size(), 1u);
    EXPECT_FALSE(watch.check(6e6)) << "said once";

    // A clock behind the last look is a new one (a stage built anew for a jump back): the file
    // is looked at at once, and then a second after that look.
    writeWhole("a.toml", first);
    // The last look was at 6 s, so 0.5 s can only come from a new clock. Waiting for 7 s instead
    // would leave the file unwatched for a long time.
    reading = watch.check(0.5e6);
    ASSERT_TRUE(reading && reading->ok());
    EXPECT_FALSE(watch.check(1.4e6)) << "looked again within a second of the new clock";
}

// The real stage on an animation file in a temporary folder.
struct StageOnAFile : SceneUnderTest {
    // The base class and the members are ready before this body runs: the stage is set up and
    // `folder` has changed the working folder, so the relative file name leads into the temporary
    // folder.
    StageOnAFile() {
        writeWhole(kFile, animationFileText(builtinAnimationSet()));
        AnimationOptions options;
        options.animationsPath = kFile;
        // EXPECT is used because a fatal assertion returns from its function with a value, which a
        // constructor cannot do.
        EXPECT_EQ(startAnimationFiles(options, start, stderr), -1);
        stage.useAnimations(start.set);
        stage.animationWatch = start.watch;
        // One second of simulated time passes before a test releases its first key.
        step(60);
    }
    ~StageOnAFile() { glut_session::setOfflineModifiers(0); }

    // The stage acts on the release of a special key, so no press has to be sent first.
    void release(int key) { stage.onSpecialKeyUp(key, 0, 0); }
    // The file with its Walk's first RightHip target at `degrees` about X, and one look.
    void editWalkHip(const char* degrees) {
        std::string text = readWhole(kFile);
        // The search for the hip starts at Walk's name, so that a RightHip target in an earlier
        // animation is not edited. The pattern ends at the comma after X: "-25" turns [-40, into
        // [-25, and leaves Y and Z alone. If either text is missing, replace throws
        // std::out_of_range, so Walk's first hip angle must stay -40 in the tables.
        const std::string walk = "name = \"Walk\"";
        const std::string hip = "{ joint = \"RightHip\", angles = [-40,";
        const size_t at = text.find(hip, text.find(walk));
        text.replace(at, hip.size(),
                     std::string("{ joint = \"RightHip\", angles = [") + degrees + ",");
        writeWhole(kFile, text);
        stage.checkAnimationFile();
    }
    RagDoll& figure() { return *stage.activeFigure(); }
    // Relies on Walk's first target being the right hip, the same one that editWalkHip changes in
    // the text.
    float firstHipAngle(const Animation* animation) {
        return animation->keyframes[0].targets[0].angles[0];
    }

    static constexpr const char* kFile = "animations.toml";
    TemporaryFolder folder;
    AnimationStart start;
};

TEST(AnimationFileStage, TheKeysPlayTheFilesAnimationsByNameUnderTheFilesNames) {
    StageOnAFile scene;
    scene.release(GLUT_KEY_F5);
    ASSERT_EQ(scene.figure().activeAnimation(), scene.start.set->find("Walk"));
    // The built-in Walk has the same name and equal values, so comparing addresses is what shows
    // that the file's record is the one playing.
    EXPECT_NE(scene.figure().activeAnimation(), Walk);
    EXPECT_STREQ(animationName(scene.figure().activeAnimation()), "Walk");
    scene.release(GLUT_KEY_F2);
    EXPECT_EQ(scene.figure().animation, scene.start.set->find("StandUp"));
}

// Follows one edit through the figure's life: Walk begins, the file changes, Walk goes on with the
// old records, another animation comes between, and the next Walk uses the new ones.
TEST(AnimationFileStage, AReloadLetsThePlayingAnimationFinishAndTheNextStartTakesTheNewRecords) {
    StageOnAFile scene;
    scene.release(GLUT_KEY_F5);
    // Kept across the reload and read again afterwards, so the old set has to stay alive while a
    // figure plays from it.
    const Animation* before = scene.figure().activeAnimation();
    ASSERT_NE(before, nullptr);
    scene.editWalkHip("-25");
    const Animation* after = scene.stage.animations->find("Walk");
    // A reload must build new records. Had it changed the old ones in place, the running Walk
    // would get the new angle in the middle of a keyframe.
    ASSERT_NE(after, before) << "the reload made no new Walk";
    EXPECT_TRUE(sameBits(scene.firstHipAngle(after), radiansFromDegrees(-25)));
    // The figure walks on with the records it began with.
    EXPECT_EQ(scene.figure().activeAnimation(), before);
    // The old record still holds -40 degrees, so the edit went into the new one alone.
    EXPECT_TRUE(sameBits(scene.firstHipAngle(before), radiansFromDegrees(-40)));
    scene.step(30);
    scene.release(GLUT_KEY_F2);
    // Half a second passes between the keys, so that StandUp takes over before Walk is asked for
    // again.
    scene.step(30);
    scene.release(GLUT_KEY_F5);
    EXPECT_EQ(scene.figure().activeAnimation(), after);
    // The right hip's X limits open toward the new target.
    const btRotationalLimitMotor& hipX =
        *scene.figure().joints[RightHip]->getRotationalLimitMotor(0);
    // The target is the limit at the end the joint travels to, and that depends on which side of
    // -25 degrees the hip is now. Either limit may therefore hold it.
    EXPECT_TRUE(sameBits(hipX.m_loLimit, radiansFromDegrees(-25)) ||
                sameBits(hipX.m_hiLimit, radiansFromDegrees(-25)))
        << hipX.m_loLimit << " " << hipX.m_hiLimit;
}

// The file is replaced by one whose Walk has no keyframe, which the reader refuses as a whole.
TEST(AnimationFileStage, AChangeWithAnErrorKeepsTheRecordsAndSaysWhy) {
    StageOnAFile scene;
    const AnimationSet* before = scene.stage.animations;
    writeWhole(StageOnAFile::kFile, "[[animation]]\nname = \"Walk\"\n");
    scene.stage.checkAnimationFile();
    // The same address means that the stage kept its set and did not swap in an empty one.
    EXPECT_EQ(scene.stage.animations, before);
    // The notice is the reader's own message, with file, line and column, unchanged.
    EXPECT_EQ(scene.stage.overlays.notice,
              "animations.toml:1:1: expected at least one keyframe ([[animation.keyframe]]), "
              "found none");
}

// The set holds one animation, named A, while the F3 key asks for one named Jump.
TEST(AnimationFileStage, AKeyWhoseNameTheFileLacksDoesNothingAndSaysSo) {
    TemporaryFolder folder;
    SceneUnderTest scene;
    // The text is read from memory; "one.toml" is a name for messages and no such file is written.
    const AnimationFileReading reading =
        readAnimationText(oneTarget("{ joint = \"RightHip\", angles = [-30, 0, 0] }"), "one.toml");
    ASSERT_TRUE(reading.ok());
    scene.stage.useAnimations(new AnimationSet(reading.set));
    scene.step(60);
    scene.stage.onSpecialKeyUp(GLUT_KEY_F3, 0, 0);
    // The key must not fall back on the built-in Jump: nothing plays at all.
    EXPECT_EQ(scene.stage.activeFigure()->activeAnimation(), nullptr);
    EXPECT_EQ(scene.stage.overlays.notice, "no animation Jump in the animation file");
}

}  // namespace
