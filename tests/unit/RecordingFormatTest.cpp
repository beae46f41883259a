// The text of a recording: what is written reads back the same, and what is not a recording of
// this build, or is malformed, is refused with its line and what was expected there.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "animation/Animation.h"
#include "animation/AnimationSet.h"
#include "rig/JointNames.h"
#include "session/PanelControls.h"
#include "session/RecordingFormat.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using Type = RecordLine::Type;
using Kind = InputEvent::Kind;

std::string withHeader(const std::string& records) {
    return recording_format::header() + records;
}

// The check that has to come before step 0. Reading looks only at the form of the checksum, 16
// lower-case hex digits, so the tests can use this one value for every frame.
const std::string kCheck0 = "check 0 0123456789abcdef\n";
// How a refusal lists the settings of the joints after the others.
const std::string kJointSettings =
    ", target.JOINT.AXIS, force.JOINT (JOINT as PelvisSpine, AXIS x, y or z)";

// The step lines of frames [first, last), each after its check where one is due.
std::string steps(int first, int last) {
    std::string text;
    for (int frame = first; frame < last; ++frame) {
        if (frame % kChecksumEveryFrames == 0)
            text += "check " + std::to_string(frame) + " 0123456789abcdef\n";
        text += "step " + std::to_string(frame) + " 16666\n";
    }
    return text;
}

// The error of a text that must be refused ("" when it is read).
std::string refusal(const std::string& text) {
    Recording recording;
    std::string error;
    if (recording_format::parse(text, "s.txt", recording, error))
        return "";
    return error;
}

// Builds records in memory, writes them, reads the text and compares. The frames matter as much as
// the fields: a record's frame is the number of steps before it, so the records between the two
// steps say 1, those after the second say 2, and the check stands right before step 0.
TEST(RecordingFormat, EveryKindOfLineReadsBackAsItWasWritten) {
    std::vector<RecordLine> lines;
    // The reference points into the vector and is good only until the next push_back, so each use
    // fills the record in the same statement.
    auto add = [&](Type type, long long frame) -> RecordLine& {
        lines.push_back(RecordLine{});
        lines.back().type = type;
        lines.back().frame = frame;
        return lines.back();
    };
    add(Type::Check, 0).checksum = 0x0123456789abcdefull;
    // The largest value of the field, 2^32 - 1; the step of frame 1 takes the smallest, 0.
    add(Type::Step, 0).micros = 4294967295u;
    add(Type::Input, 1).event = {Kind::Reshape, {640, 480, 0, 0}, 0};
    add(Type::Draw, 1);
    // The values are the key, x and y, and the number after the braces is the modifiers: 7 is
    // SHIFT 1, CTRL 2 and ALT 4 together. The line drops the unused fourth value and gives 'q' as
    // 113: key 1 113 -5 700 7.
    add(Type::Input, 1).event = {Kind::Key, {'q', -5, 700, 0}, 7};
    add(Type::Input, 1).event = {Kind::KeyUp, {255, 1, 2, 0}, 1};
    add(Type::Input, 1).event = {Kind::Special, {101, 3, 4, 0}, 4};
    add(Type::Input, 1).event = {Kind::SpecialUp, {12, 3, 4, 0}, 2};
    // A mouse record uses all four values: button, state, x and y. Its line adds the modifiers and
    // then the panel flag, which is 0 unless `panel` is set.
    add(Type::Input, 1).event = {Kind::Mouse, {2, 1, -30, 999999}, 5};
    add(Type::Input, 1).event = {Kind::Motion, {-1000000, 1000000, 0, 0}, 0};
    add(Type::Input, 1).event = {Kind::PassiveMotion, {7, 8, 0, 0}, 0};
    InputEvent taken{Kind::Mouse, {3, 0, 600, 200}, 0};
    // A click that the panel took is still recorded, told from others by the last field: the line
    // ends in 0 1, modifiers and flag.
    taken.panel = true;
    add(Type::Input, 1).event = taken;
    add(Type::Input, 1).event = {Kind::Button, {panel_control::Shadows, 0, 0, 0}, 0};
    // A panel's setting of `control` to `value` at frame 1.
    const auto addSetting = [&add](int control, float value) {
        // The control's id travels in the first value and the amount in a float of its own, not in
        // the integer values, so that -9.8 or 0.07 can be kept.
        InputEvent setting{Kind::Setting, {control, 0, 0, 0}, 0};
        setting.setting = value;
        add(Type::Input, 1).event = setting;
    };
    // Written as the shortest decimal that gives the same float, so -9.8f becomes -9.8 and not a
    // longer expansion such as -9.80000019. The reader refuses longer spellings such as -9.50,
    // which keeps one text per value.
    addSetting(panel_control::Gravity, -9.8f);
    addSetting(panel_control::Iterations, 1000);
    // Axis 0 is written as x, so this is target.RightHip.x. The force below it is 5000000 in the
    // file: large values are spelled out without an exponent, here and for the 1e9 further down.
    addSetting(panel_control::targetControl(RightHip, 0), -37.5f);
    addSetting(panel_control::forceControl(RightElbow), 5e6f);
    add(Type::Input, 1).event = {Kind::Button, {panel_control::kHoldPose, 0, 0, 0}, 0};
    add(Type::Input, 1).event = {Kind::Button, {panel_control::Keep, 0, 0, 0}, 0};
    addSetting(panel_control::Duration, 0.07f);
    addSetting(panel_control::Force, 1e9f);
    addSetting(panel_control::Substeps, 4);
    addSetting(panel_control::Plot, 0);
    add(Type::Step, 1).micros = 0;
    add(Type::Mark, 2).name = "save";
    add(Type::Mark, 2).name = "picture";
    add(Type::Close, 2);
    // All 64 bits set, which would not survive being read as a signed number or as a double.
    add(Type::End, 2).checksum = 0xffffffffffffffffull;
    std::string text = recording_format::header();
    for (const RecordLine& line : lines)
        text += recording_format::formatLine(line);

    Recording read;
    std::string error;
    ASSERT_TRUE(recording_format::parse(text, "s.txt", read, error)) << error << "\n" << text;
    ASSERT_EQ(read.lines.size(), lines.size());
    // Records are compared as text, so one that was read must write out the same line. Record i
    // stands on line i + 4, one record a line after the three of the header.
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(recording_format::formatLine(lines[i]));
        EXPECT_EQ(recording_format::formatLine(read.lines[i]),
                  recording_format::formatLine(lines[i]));
        EXPECT_EQ(read.lineNumbers[i], int(i) + 4);
    }
    EXPECT_EQ(read.windowWidth, 640);
    EXPECT_EQ(read.windowHeight, 480);
    EXPECT_EQ(read.steps(), 2);
    EXPECT_EQ(read.cutOffLine, 0);
    // The written form is pinned down as well, since a field written and read in the same wrong
    // way would pass the comparison above. The indexes follow the order of the add calls: 0 check,
    // 1 step, 2 reshape, 3 draw, 4 this key, and so on.
    EXPECT_EQ(recording_format::formatLine(lines[4]), "key 1 113 -5 700 7\n");
    EXPECT_EQ(recording_format::formatLine(lines[8]), "mouse 1 2 1 -30 999999 5 0\n");
    EXPECT_EQ(recording_format::formatLine(lines[11]), "mouse 1 3 0 600 200 0 1\n");
    EXPECT_EQ(recording_format::formatLine(lines[12]), "button 1 shadows\n");
    EXPECT_EQ(recording_format::formatLine(lines[13]), "setting 1 gravity -9.8\n");
    EXPECT_EQ(recording_format::formatLine(lines[14]), "setting 1 iterations 1000\n");
    EXPECT_EQ(recording_format::formatLine(lines[15]), "setting 1 target.RightHip.x -37.5\n");
    EXPECT_EQ(recording_format::formatLine(lines[16]), "setting 1 force.RightElbow 5000000\n");
    EXPECT_EQ(recording_format::formatLine(lines[17]), "button 1 holdpose\n");
    EXPECT_EQ(recording_format::formatLine(lines[18]), "button 1 keep\n");
    EXPECT_EQ(recording_format::formatLine(lines[19]), "setting 1 duration 0.07\n");
    EXPECT_EQ(recording_format::formatLine(lines[20]), "setting 1 force 1000000000\n");
    EXPECT_EQ(recording_format::formatLine(lines[21]), "setting 1 substeps 4\n");
    EXPECT_EQ(recording_format::formatLine(lines[22]), "setting 1 plot 0\n");
    EXPECT_EQ(recording_format::formatLine(lines[0]), "check 0 0123456789abcdef\n");
    EXPECT_EQ(recording_format::formatLine(lines[24]), "mark 2 save\n");
    EXPECT_EQ(read.lines[25].name, "picture");
}

TEST(RecordingFormat, AnotherProgramBuildOrPhysicsLibraryIsRefusedAtItsHeaderLine) {
    const std::string header = recording_format::header();
    // Offsets of the second and third header line, so that each case below can swap one line and
    // keep the others as this build writes them.
    const size_t line2 = header.find('\n') + 1;
    const size_t line3 = header.find('\n', line2) + 1;
    EXPECT_EQ(refusal(""),
              "s.txt:1: expected the first line \"joint6dof-recording 3\" (the file "
              "is empty)");
    // Another number in the first line gets the same answer as a file of some other kind, such as
    // the first bytes of an ELF program next: the first line must match as a whole.
    EXPECT_EQ(refusal("joint6dof-recording 1\n" + header.substr(line2)),
              "s.txt:1: expected the first line \"joint6dof-recording 3\" (this is not a "
              "joint6dof recording)");
    EXPECT_EQ(refusal("\x7f"
                      "ELF\x02\x01\n"),
              "s.txt:1: expected the first line \"joint6dof-recording 3\" (this is not a "
              "joint6dof recording)");
    // The whole line has to match, the build id included. The part of the error that holds this
    // build's own id is not compared, only its beginning and what was found.
    const std::string otherBuild =
        header.substr(0, line2) + "program joint6dof 1.0.0 build 00\n" + header.substr(line3);
    EXPECT_EQ(refusal(otherBuild)
                  .rfind("s.txt:2: expected a recording of this build \"program "
                         "joint6dof",
                         0),
              0u)
        << refusal(otherBuild);
    EXPECT_NE(refusal(otherBuild).find("found \"program joint6dof 1.0.0 build 00\""),
              std::string::npos);
    const std::string otherPhysics = header.substr(0, line3) + "physics bullet 289 double\n";
    EXPECT_EQ(refusal(otherPhysics)
                  .rfind("s.txt:3: expected a recording made with \"physics "
                         "bullet ",
                         0),
              0u)
        << refusal(otherPhysics);
    // What was found is shown with its control bytes and invalid UTF-8 escaped, never raw.
    const std::string titled =
        header.substr(0, line2) + "program \x1b]0;owned\x07\x1b[2J\xff\n" + header.substr(line3);
    EXPECT_EQ(refusal(titled).substr(refusal(titled).find(", found")),
              ", found \"program \\x1b]0;owned\\x07\\x1b[2J\\xff\"");
    Recording unused;
    std::string error;
    // The file name is escaped in the message in the same way as the line that was found.
    EXPECT_FALSE(recording_format::parse("x\n", "a\x1b[2J.txt", unused, error));
    EXPECT_EQ(error.rfind("a\\x1b[2J.txt:1: expected", 0), 0u) << error;
    // A first line longer than any header line is refused as one that is not a recording.
    EXPECT_EQ(refusal(std::string(100000, '\0')),
              "s.txt:1: expected the first line \"joint6dof-recording 3\" (this is not a "
              "joint6dof recording)");
    // Longer than the 200 characters a record may have, and still answered as a wrong build line:
    // in the header the comparison decides, not the record's limit.
    EXPECT_EQ(refusal(header.substr(0, line2) + std::string(300, 'x'))
                  .rfind("s.txt:2: expected a recording of this build", 0),
              0u);
    EXPECT_EQ(refusal(header.substr(0, line2)), "s.txt:2: expected the rest of the header");
    EXPECT_EQ(refusal(header.substr(0, line3 + 4)),
              "s.txt:3: expected the whole header (the file ends inside it)");
    EXPECT_EQ(refusal(header), "");
}

// With anyBuild, the program line of another build of this version is read and kept; another
// version, a malformed build id or another physics library are refused still.
TEST(RecordingFormat, AnyBuildReadsAnotherBuildOfThisVersionOnly) {
    const std::string header = recording_format::header();
    const size_t line2 = header.find('\n') + 1;
    const size_t line3 = header.find('\n', line2) + 1;
    // Skips the 8 characters of "program " and leaves out the newline as well, 9 in all. The next
    // line cuts this after " build ", 7 characters, so `version` ends with a space and most cases
    // only have to add an id.
    const std::string ours = header.substr(line2 + 8, line3 - line2 - 9);  // after "program "
    const std::string version = ours.substr(0, ours.rfind(" build ") + 7);
    // Complete and well formed by itself, so that whether a case is read depends only on its
    // program line.
    const std::string records = kCheck0 + "step 0 16667\nend 1 0123456789abcdef\n";
    auto withProgram = [&](const std::string& program) {
        return header.substr(0, line2) + program + "\n" + header.substr(line3) + records;
    };
    struct Case {
        std::string program;     // the second line
        std::string otherBuild;  // kept; "!" refused
    };
    // An id is 1 to 64 lower-case hex digits, or the word none: 64 times f is read and 65 times is
    // not, nor is an empty id, a capital A or a trailing space. This build's own line is read too
    // but leaves otherBuild empty, so that a value there tells of another build.
    const Case cases[] = {
        {"program " + ours, ""},
        {"program " + version + "00", version + "00"},
        {"program " + version + std::string(64, 'f'), version + std::string(64, 'f')},
        {"program " + version + "none", version + "none"},
        {"program " + version + std::string(65, 'f'), "!"},
        {"program " + version, "!"},
        {"program " + version + "00 ", "!"},
        {"program " + version + "0A", "!"},
        {"program " + version + "\x1b[2J", "!"},
        {"program joint6dof 0.9.0 build 00", "!"},
        {"program joint6dof 1.0.0", "!"},
        {"program " + ours + "0", ours + "0"},
        {"program", "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Recording recording;
        std::string error;
        const bool read =
            recording_format::parse(withProgram(c.program), "s.txt", recording, error, true);
        EXPECT_EQ(read, c.otherBuild != "!") << error;
        if (read) {
            EXPECT_EQ(recording.otherBuild, c.otherBuild);
            EXPECT_EQ(recording.steps(), 1);
        } else {
            EXPECT_EQ(error.rfind("s.txt:2: expected a recording of this version \"program " +
                                      version + "ID\" (any build: ID hex digits or none), found",
                                  0),
                      0u)
                << error;
        }
        // Without anyBuild only this build's own line is read.
        Recording strict;
        EXPECT_EQ(recording_format::parse(withProgram(c.program), "s.txt", strict, error),
                  c.program == "program " + ours)
            << error;
    }
    // Another physics library stays refused.
    Recording recording;
    std::string error;
    EXPECT_FALSE(
        recording_format::parse(header.substr(0, line3) + "physics bullet 289 double\n" + records,
                                "s.txt", recording, error, true));
    EXPECT_EQ(error.rfind("s.txt:3: expected a recording made with", 0), 0u) << error;
}

TEST(RecordingFormat, MalformedLinesAreRefusedWithTheirLineAndWhatWasExpected) {
    struct Case {
        // Texts with a NUL inside are built with an explicit length, since a string made from the
        // literal alone would end at the first one. For "step 0 1", its newline and three NULs
        // that is 9 + 3 = 12, and it has to be counted again when such a text is changed.
        std::string records;
        std::string expected;  // after "s.txt:"
    };
    // A line is judged by its own fields, its frame included, before its place among checks and
    // steps. That is why most entries can do without the check of frame 0: "step 0 -1" is blamed
    // for its microseconds and "step 1 16666" for its frame, and only "step 0 16666", right in
    // itself, for the check that should stand before it.
    const Case cases[] = {
        {"hop 0\n",
         "4: expected a record: step, draw, key, keyup, special, specialup, mouse, "
         "motion, passive, reshape, button, setting, check, close, end, animation, keyframe, "
         "target or mark"},
        {"\n",
         "4: expected a record: step, draw, key, keyup, special, specialup, mouse, motion, "
         "passive, reshape, button, setting, check, close, end, animation, keyframe, target or "
         "mark"},
        {"step 0\n", "4: expected 2 fields after \"step\", one space apart"},
        {"step 0  16666\n", "4: expected 2 fields after \"step\", one space apart"},
        {"step 0 16666 \n", "4: expected 2 fields after \"step\", one space apart"},
        {"step 0 -1\n", "4: expected whole microseconds 0..4294967295"},
        {"step 0 4294967296\n", "4: expected whole microseconds 0..4294967295"},
        {"step 0 1e4\n", "4: expected whole microseconds 0..4294967295"},
        {"step 0 +5\n", "4: expected whole microseconds 0..4294967295"},
        {"step 1 16666\n", "4: expected the frame 0 (the steps recorded before this line)"},
        {kCheck0 + "step 0 16666\nkey 0 97 0 0 0\n",
         "6: expected the frame 1 (the steps recorded before this line)"},
        {"key 0 256 0 0 0\n", "4: expected a key code 0..255"},
        {"key 0 97 0 0 8\n", "4: expected modifiers 0..7 (1 SHIFT, 2 CTRL, 4 ALT)"},
        {"key 0 97 0 0\n", "4: expected 5 fields after \"key\", one space apart"},
        {"mouse 0 0 2 5 5 0 0\n", "4: expected a button state 0 or 1"},
        {"mouse 0 32 0 5 5 0 0\n", "4: expected a button 0..31"},
        // The panel's flag, which every mouse record has, and its controls.
        {"mouse 0 0 0 5 5 0\n", "4: expected 7 fields after \"mouse\", one space apart"},
        {"mouse 0 0 0 5 5 0 2\n", "4: expected a panel flag 0 or 1 (1: the workbench took it)"},
        {"mouse 0 0 0 5 5 8 1\n", "4: expected modifiers 0..7 (1 SHIFT, 2 CTRL, 4 ALT)"},
        {"button 0\n", "4: expected 2 fields after \"button\", one space apart"},
        {"button 0 jump\n",
         "4: expected a button: previous, next, spawn, reset, pause, step, slower, shadows, "
         "targetpose, keep, playkept, save, droplast, holdpose"},
        {"button 0 gravity\n",
         "4: expected a button: previous, next, spawn, reset, pause, step, slower, shadows, "
         "targetpose, keep, playkept, save, droplast, holdpose"},
        {"setting 0 spawn 1\n",
         "4: expected a setting: play, gravity, iterations, select, duration, force, substeps, "
         "plot" +
             kJointSettings},
        // The joints' controls: a joint of the rig and an axis x, y or z, spelt as written.
        {"setting 0 target.Tail.x 10\n",
         "4: expected a setting: play, gravity, iterations, select, duration, force, substeps, "
         "plot" +
             kJointSettings},
        {"setting 0 target.RightHip.w 10\n",
         "4: expected a setting: play, gravity, iterations, select, duration, force, substeps, "
         "plot" +
             kJointSettings},
        {"setting 0 target.RightHip.X 10\n",
         "4: expected a setting: play, gravity, iterations, select, duration, force, substeps, "
         "plot" +
             kJointSettings},
        {"setting 0 target.righthip.x 10\n",
         "4: expected a setting: play, gravity, iterations, select, duration, force, substeps, "
         "plot" +
             kJointSettings},
        {"setting 0 target.RightHip 10\n",
         "4: expected a setting: play, gravity, iterations, select, duration, force, substeps, "
         "plot" +
             kJointSettings},
        {"setting 0 target..x 10\n",
         "4: expected a setting: play, gravity, iterations, select, duration, force, substeps, "
         "plot" +
             kJointSettings},
        {"setting 0 target.RightHip.x.x 10\n",
         "4: expected a setting: play, gravity, iterations, select, duration, force, substeps, "
         "plot" +
             kJointSettings},
        {"setting 0 force.RightHip.x 10\n",
         "4: expected a setting: play, gravity, iterations, select, duration, force, substeps, "
         "plot" +
             kJointSettings},
        {"setting 0 force. 10\n",
         "4: expected a setting: play, gravity, iterations, select, duration, force, substeps, "
         "plot" +
             kJointSettings},
        {"setting 0 holdpose 1\n",
         "4: expected a setting: play, gravity, iterations, select, duration, force, substeps, "
         "plot" +
             kJointSettings},
        {"button 0 target.RightHip.x\n",
         "4: expected a button: previous, next, spawn, reset, pause, step, slower, shadows, "
         "targetpose, keep, playkept, save, droplast, holdpose"},
        {"button 0 holdpose 1\n", "4: expected 2 fields after \"button\", one space apart"},
        {"setting 0 target.RightHip.x\n",
         "4: expected 3 fields after \"setting\", one space apart"},
        {"setting 0 target.RightHip.x 180.1\n",
         "4: expected a value of target.RightHip.x: a shortest decimal -180..180"},
        {"setting 0 target.LeftElbow.z -181\n",
         "4: expected a value of target.LeftElbow.z: a shortest decimal -180..180"},
        {"setting 0 target.RightHip.x 10.0\n",
         "4: expected a value of target.RightHip.x: a shortest decimal -180..180"},
        {"setting 0 target.RightHip.x inf\n",
         "4: expected a value of target.RightHip.x: a shortest decimal -180..180"},
        {"setting 0 force.SpineHead 0\n",
         "4: expected a value of force.SpineHead: a shortest decimal 1..1000000000"},
        {"setting 0 force.SpineHead 2000000000\n",
         "4: expected a value of force.SpineHead: a shortest decimal 1..1000000000"},
        {"setting 0 force.SpineHead nan\n",
         "4: expected a value of force.SpineHead: a shortest decimal 1..1000000000"},
        {"setting 0 keep 1\n",
         "4: expected a setting: play, gravity, iterations, select, duration, force, substeps, "
         "plot" +
             kJointSettings},
        {"button 0 duration\n",
         "4: expected a button: previous, next, spawn, reset, pause, step, slower, shadows, "
         "targetpose, keep, playkept, save, droplast, holdpose"},
        {"button 0 keep 1\n", "4: expected 2 fields after \"button\", one space apart"},
        // The Keyframes section's settings: a positive duration, a force of 0 (the joints' own)
        // or more, each as the program writes it.
        {"setting 0 select 1001\n", "4: expected a value of select: a whole number 0..1000"},
        {"setting 0 select 1.5\n", "4: expected a value of select: a whole number 0..1000"},
        {"setting 0 select -1\n", "4: expected a value of select: a whole number 0..1000"},
        {"setting 0 duration 0\n",
         "4: expected a value of duration: a shortest decimal 0.001..1000"},
        {"setting 0 duration -0.5\n",
         "4: expected a value of duration: a shortest decimal 0.001..1000"},
        {"setting 0 duration 0.50\n",
         "4: expected a value of duration: a shortest decimal 0.001..1000"},
        {"setting 0 duration inf\n",
         "4: expected a value of duration: a shortest decimal 0.001..1000"},
        {"setting 0 force -1\n", "4: expected a value of force: a shortest decimal 0..1000000000"},
        {"setting 0 force 1e9\n", "4: expected a value of force: a shortest decimal 0..1000000000"},
        {"setting 0 force 2000000000\n",
         "4: expected a value of force: a shortest decimal 0..1000000000"},
        {"setting 0 gravity\n", "4: expected 3 fields after \"setting\", one space apart"},
        {"setting 0 gravity 1001\n",
         "4: expected a value of gravity: a shortest decimal -1000..1000"},
        {"setting 0 gravity -9.50\n",
         "4: expected a value of gravity: a shortest decimal -1000..1000"},
        {"setting 0 gravity nan\n",
         "4: expected a value of gravity: a shortest decimal -1000..1000"},
        {"setting 0 iterations 0\n", "4: expected a value of iterations: a whole number 1..1000"},
        {"setting 0 iterations 2.5\n", "4: expected a value of iterations: a whole number 1..1000"},
        {"setting 0 play 1001\n", "4: expected a value of play: a whole number 1..1000"},
        {"setting 0 substeps 0\n", "4: expected a value of substeps: a whole number 1..4"},
        {"setting 0 substeps 5\n", "4: expected a value of substeps: a whole number 1..4"},
        {"setting 0 substeps 1.5\n", "4: expected a value of substeps: a whole number 1..4"},
        {"setting 0 plot -1\n", "4: expected a value of plot: a whole number 0..29"},
        {"setting 0 plot 30\n", "4: expected a value of plot: a whole number 0..29"},
        {"motion 0 1000001 0\n", "4: expected an x"},
        {"passive 0 0 -99999999999999999999\n", "4: expected a y"},
        // A window of 65535 x 65535 crashes the GL driver, one of no pixels is an X error.
        {"reshape 0 -1 480\n", "4: expected a width 1..16384"},
        {"reshape 0 0 0\n", "4: expected a width 1..16384"},
        {"reshape 0 65535 65535\n", "4: expected a width 1..16384"},
        {"reshape 0 16385 480\n", "4: expected a width 1..16384"},
        {"reshape 0 640 0\n", "4: expected a height 1..16384"},
        {"reshape 0 640 16385\n", "4: expected a height 1..16384"},
        {kCheck0 + "step 0 1\nreshape 1 16384 1\nreshape 1 1 16384\nreshape 1 1 16385\n",
         "8: expected a height 1..16384"},
        {"special 0 65536 0 0 0\n", "4: expected a special key code 0..65535"},
        {"check 0 0123\n", "4: expected a checksum of 16 hex digits 0-9a-f"},
        {"check 0 0123456789ABCDEF\n", "4: expected a checksum of 16 hex digits 0-9a-f"},
        {kCheck0 + "step 0 1\ncheck 1 0123456789abcdef\n",
         "6: expected a check only at a frame that is a multiple of 60, once, before its step"},
        {"check 0 0123456789abcdef\ncheck 0 0123456789abcdef\n",
         "5: expected a check only at a frame that is a multiple of 60, once, before its step"},
        // The order of the records: a check right before the step of its frame, nothing between.
        {"step 0 16666\n", "4: expected the check of frame 0 right before its step"},
        {kCheck0 + "key 0 97 0 0 0\nstep 0 16666\n",
         "5: expected the step of frame 0 right after its check"},
        {kCheck0 + "draw 0\n", "5: expected the step of frame 0 right after its check"},
        {kCheck0 + "end 0 0123456789abcdef\n",
         "5: expected the step of frame 0 right after its check"},
        {steps(0, 60) + "step 60 16666\n",
         "65: expected the check of frame 60 right before its step"},
        // Anything after the end record, a line or a last line without its newline, text or not.
        {"end 0 0123456789abcdef\ndraw 0\n", "5: expected nothing after the end record"},
        {"end 0 0123456789abcdef\njunk\n", "5: expected nothing after the end record"},
        {"end 0 0123456789abcdef\njunk", "5: expected nothing after the end record"},
        {"end 0 0123456789abcdef\ndraw 0", "5: expected nothing after the end record"},
        {std::string("end 0 0123456789abcdef\n\0\x01\xff\x1b[2J", 30),
         "5: expected nothing after the end record"},
        {"end 0 0123456789abcdef\n" + std::string(5000, '\0'),
         "5: expected nothing after the end record"},
        {"end 0 0123456789abcdef\n\n", "5: expected nothing after the end record"},
        // A last line cut off that no record begins with.
        {kCheck0 + std::string("step 0 1\n\0\0\0", 12),
         "6: expected a record: step, draw, key, keyup, special, specialup, mouse, motion, "
         "passive, reshape, button, setting, check, close, end, animation, keyframe, target or "
         "mark"},
        {kCheck0 + "step 0 1\nhop",
         "6: expected a record: step, draw, key, keyup, special, specialup, mouse, motion, "
         "passive, reshape, button, setting, check, close, end, animation, keyframe, target or "
         "mark"},
        {kCheck0 + "step 0 1\ndraw 1\x1b",
         "6: expected the frame 1 (the steps recorded before this line)"},
        {"draw 0 1\n", "4: expected 1 fields after \"draw\", one space apart"},
        // A mark names one of the keys that act only live.
        {"mark 0\n", "4: expected 2 fields after \"mark\", one space apart"},
        {"mark 0 save picture\n", "4: expected 2 fields after \"mark\", one space apart"},
        {"mark 0 Save\n", "4: expected a mark's name: save or picture"},
        {"mark 0 quit\n", "4: expected a mark's name: save or picture"},
        {"mark 0 save\x1b\n", "4: expected a mark's name: save or picture"},
        {"mark 1 save\n", "4: expected the frame 0 (the steps recorded before this line)"},
        {kCheck0 + "mark 0 save\n", "5: expected the step of frame 0 right after its check"},
        {kCheck0 + "step 0 1\nmark 1 sa\x01", "6: expected a mark's name: save or picture"},
        {kCheck0 + std::string("step 0 16666\nkey 1 97 0 0 0\0\n", 29),
         "6: expected modifiers 0..7 (1 SHIFT, 2 CTRL, 4 ALT)"},
        {"key 0 97\x1b]0;title\x07 0 0 0\n", "4: expected a key code 0..255"},
        {"step 0 " + std::string(300, '1') + "\n", "4: expected a line of at most 200 characters"},
        // Refused as soon as it is that long, newline or not.
        {"draw 0 " + std::string(194, '1') + "\n", "4: expected a line of at most 200 characters"},
        {"draw 0 " + std::string(100000, '1'), "4: expected a line of at most 200 characters"},
        {"draw 0 " + std::string(193, '1') + "\r\n",
         "4: expected 1 fields after \"draw\", one space apart"},
        // A CR is a line end only before its LF.
        {"draw 0\rdraw 0\n", "4: expected 1 fields after \"draw\", one space apart"},
    };
    // The limit is 200 characters without the line end. "draw 0 " has 7, so 194 digits make 201
    // and the line is too long; 193 make 200, and with CR LF behind them the line passes the limit
    // and is refused only because of its field count. A line of 100000 digits without a newline
    // gets the same answer as the one of 201.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        // The whole error is compared, wording included, so a control or setting added to those
        // the errors list by name has to be added to the lists above as well.
        EXPECT_EQ(refusal(withHeader(c.records)), "s.txt:" + c.expected);
    }
}

TEST(RecordingFormat, ALastLineCutOffIsLeftOutAndItsNumberKept) {
    Recording read;
    std::string error;
    ASSERT_TRUE(recording_format::parse(
        withHeader(kCheck0 + "step 0 16666\nkey 1 97 0 0 0\nstep 1 16"), "s.txt", read, error))
        << error;
    EXPECT_EQ(read.lines.size(), 3u);
    EXPECT_EQ(read.steps(), 1);
    EXPECT_EQ(read.cutOffLine, 7);
    // Complete means that the end record was read, so a recording that broke off is accepted and
    // still told from one that was closed in order.
    EXPECT_FALSE(read.complete());
    // Even a cut-off line that would be malformed, when a record can begin so: it was never whole.
    ASSERT_TRUE(
        recording_format::parse(withHeader(kCheck0 + "step 0 16666\nste"), "s.txt", read, error));
    EXPECT_EQ(read.cutOffLine, 6);
    ASSERT_TRUE(recording_format::parse(withHeader(kCheck0 + "step 0 16666\nkey 1 97 -"), "s.txt",
                                        read, error));
    EXPECT_EQ(read.cutOffLine, 6);
    // A panel's setting cut inside its decimal, a mouse record cut before its panel flag, a mark
    // cut inside its name.
    for (const char* cut : {"setting 1 gravity -9.", "mouse 1 0 0 5 5 0", "setting 1 target.RightH",
                            "setting 1 force.L", "mark 1 sav"}) {
        ASSERT_TRUE(recording_format::parse(withHeader(kCheck0 + "step 0 16666\n" + cut), "s.txt",
                                            read, error))
            << cut << ": " << error;
        EXPECT_EQ(read.cutOffLine, 6) << cut;
    }
    // But a decimal's bytes in a cut-off record of another kind are no record's beginning.
    EXPECT_NE(refusal(withHeader(kCheck0 + "step 0 16666\nkey 1 9.")), "");
    // Cut at a line's end, a recording has no end record; its last line is its last whole one.
    ASSERT_TRUE(recording_format::parse(withHeader(kCheck0), "s.txt", read, error));
    EXPECT_EQ(read.cutOffLine, 0);
    EXPECT_FALSE(read.complete());
    // lastLine counts the header too: 4 with one record, 3 with none.
    EXPECT_EQ(read.lastLine(), 4);
    ASSERT_TRUE(recording_format::parse(withHeader(""), "s.txt", read, error));
    EXPECT_FALSE(read.complete());
    EXPECT_EQ(read.lastLine(), 3);
    ASSERT_TRUE(recording_format::parse(withHeader(kCheck0 + "step 0 1\nend 1 0123456789abcdef\n"),
                                        "s.txt", read, error));
    EXPECT_TRUE(read.complete());
}

// A file with CRLF line ends reads as the same file with LF ones, cut off or whole.
TEST(RecordingFormat, CrlfLineEndsReadAsLf) {
    const std::string text =
        withHeader(kCheck0 + "step 0 16666\nreshape 1 640 480\nkey 1 97 3 4 1\n" + "step 1 5\n" +
                   "end 2 0123456789abcdef\n");
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The last line ends in 16 digits, CR and LF. The cuts are: nothing, only the LF gone so that
    // a CR ends the text, both gone, and 10 of the digits gone as well.
    for (size_t cut : {crlf.size(), crlf.size() - 1, crlf.size() - 2, crlf.size() - 12}) {
        SCOPED_TRACE(cut);
        Recording lf, read;
        std::string error;
        const std::string part = crlf.substr(0, cut);
        std::string same;
        // Makes the LF text that the cut one has to match: a CR goes if an LF follows or the text
        // ends there, as in the second cut, where the LF fell away. A CR anywhere else would stay,
        // since it is part of its line.
        for (size_t i = 0; i < part.size(); ++i) {
            if (!(part[i] == '\r' && (i + 1 == part.size() || part[i + 1] == '\n')))
                same += part[i];
        }
        ASSERT_TRUE(recording_format::parse(same, "s.txt", lf, error)) << error;
        ASSERT_TRUE(recording_format::parse(part, "s.txt", read, error)) << error;
        ASSERT_EQ(read.lines.size(), lf.lines.size());
        for (size_t i = 0; i < lf.lines.size(); ++i)
            EXPECT_EQ(recording_format::formatLine(read.lines[i]),
                      recording_format::formatLine(lf.lines[i]));
        // Whether a cut text counts as whole is left to the LF reading: line numbers, cut-off line
        // and completeness only have to agree with it.
        EXPECT_EQ(read.lineNumbers, lf.lineNumbers);
        EXPECT_EQ(read.cutOffLine, lf.cutOffLine);
        EXPECT_EQ(read.complete(), lf.complete());
    }
}

// A stream, or a file far larger than any recording, is read line by line: it is refused at its
// first line that cannot be a recording's, and the file size limit is never reached.
TEST(RecordingFormat, StreamsAndHugeFilesAreRefusedAtTheirFirstLine) {
    Recording read;
    std::string error;
    // The device never ends and never gives a newline, so this returns only because the reader
    // stops within the first line, without waiting for its end.
    EXPECT_FALSE(recording_format::load("/dev/zero", read, error));
    EXPECT_EQ(error,
              "/dev/zero:1: expected the first line \"joint6dof-recording 3\" (this is not a "
              "joint6dof recording)");
    EXPECT_FALSE(recording_format::load("/dev/urandom", read, error));
    // The bytes differ from run to run, so only the start of the error is compared, up to the part
    // that does not depend on them.
    EXPECT_EQ(error.rfind("/dev/urandom:1: expected the first line", 0), 0u) << error;

    TemporaryFolder folder;
    const std::string huge = folder.path() + "/huge.txt";
    const std::string header = recording_format::header();
    std::FILE* out = std::fopen(huge.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    // The header is this build's own and passes, so it is the first record line that has to stop
    // the reader: zeros without a newline, refused once they pass 200 characters.
    std::fwrite(header.data(), 1, header.size(), out);
    std::fclose(out);
    // 2 GB, sparse: the header and then zeros.
    ASSERT_EQ(::truncate(huge.c_str(), 2000000000), 0);
    EXPECT_FALSE(recording_format::load(huge, read, error));
    EXPECT_EQ(error, huge + ":4: expected a line of at most 200 characters");
}

}  // namespace

// The animation records: a set written as the recorder writes it reads back float for float, and
// each rule of the order and the fields is checked.
namespace animation_records {

// The whole set belongs to one frame: no step can come between its records, so all are given the
// same number.
std::string setText(const AnimationSet& set, long long frame) {
    std::string text;
    for (const RecordLine& line : recording_format::animationLines(set, frame))
        text += recording_format::formatLine(line);
    return text;
}

// Stricter than ==, as it compares bytes: 0 and -0 differ here, and the text may not lose even the
// last bit of a float.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(RecordingFormat, ASetOfAnimationsReadsBackFloatForFloatAndIsHandedOverByItsLastRecord) {
    AnimationSet builtin = builtinAnimationSet();
    // A name that has to be escaped, so that it stays one field.
    builtin.animations[0].name = "Sit down\\\x1b";
    const std::string text = setText(builtin, 0);
    // The fields are the frame, the number of the animation, how many the set has, the loop flag,
    // the count of keyframes and the name. In the name the space becomes \x20, the backslash \x5c
    // and the ESC \x1b, so that a space still separates fields and a backslash still begins an
    // escape.
    EXPECT_EQ(text.substr(0, text.find('\n')), "animation 0 1 6 0 1 Sit\\x20down\\x5c\\x1b");
    EXPECT_NE(text.find("\ntarget 0 RightShoulder 0 -90 -180 5000000\n"), std::string::npos);
    Recording read;
    std::string error;
    // The set is written twice for frame 0, so two separate sets have to come out rather than one
    // of twice the size. Both stand before the check, because nothing may come between a check and
    // its step.
    ASSERT_TRUE(recording_format::parse(withHeader(text + text + kCheck0 + "step 0 16666\n"),
                                        "s.txt", read, error))
        << error;
    ASSERT_EQ(read.sets.size(), 2u);
    for (const AnimationSet& set : read.sets) {
        ASSERT_EQ(set.animations.size(), builtin.animations.size());
        for (size_t a = 0; a < set.animations.size(); ++a) {
            const Animation& want = *builtin.animations[a].animation;
            const Animation& got = *set.animations[a].animation;
            EXPECT_EQ(set.animations[a].name, builtin.animations[a].name);
            EXPECT_EQ(got.loop, want.loop);
            ASSERT_EQ(got.keyframes.size(), want.keyframes.size());
            for (int k = 0; k < want.keyframes.size(); ++k) {
                EXPECT_TRUE(sameBits(got.keyframes[k].duration, want.keyframes[k].duration));
                ASSERT_EQ(got.keyframes[k].targets.size(), want.keyframes[k].targets.size());
                for (int t = 0; t < want.keyframes[k].targets.size(); ++t) {
                    const JointTarget& g = got.keyframes[k].targets[t];
                    const JointTarget& w = want.keyframes[k].targets[t];
                    EXPECT_EQ(g.joint, w.joint);
                    for (int axis = 0; axis < 3; ++axis)
                        EXPECT_TRUE(sameBits(g.angles[axis], w.angles[axis]));
                    EXPECT_TRUE(sameBits(g.motorForce, w.motorForce));
                }
            }
        }
    }
    // Only the record that completes a set hands it over, so a set cut off is never played.
    int handing = 0;
    // A record that hands over a set has an index of 0 or more here, the others -1. Reading
    // lines[i + 1] stays within bounds because the last set is followed by a check and a step.
    for (size_t i = 0; i < read.lines.size(); ++i)
        if (read.lines[i].set >= 0) {
            ++handing;
            EXPECT_EQ(read.lines[i].type, Type::Target);
            EXPECT_NE(read.lines[i + 1].type, Type::Target);
        }
    EXPECT_EQ(handing, 2);
    // The last 10 characters are the newline and the end of the last target, so that record is
    // left out as cut off and the set stays one target short.
    ASSERT_TRUE(
        recording_format::parse(withHeader(text.substr(0, text.size() - 10)), "s.txt", read, error))
        << error;
    for (const RecordLine& line : read.lines)
        EXPECT_EQ(line.set, -1);
}

TEST(RecordingFormat, AnimationRecordsOutOfTheirOrderOrWithBadFieldsAreRefused) {
    const std::string one = "animation 0 1 1 0 1 A\nkeyframe 0 0.5 1\n";
    const std::string target = "target 0 RightHip -40 0 0 500000\n";
    struct Case {
        std::string records;
        std::string expected;  // after "s.txt:"
    };
    // Counts given ahead say what has to come next. A set of 2 whose first keyframe has 0 targets
    // goes straight on to animation 2 of 2; a second "1 of 2" is refused, as is number 2 under the
    // name A, already taken. A draw or a check inside an unfinished set is refused. A character
    // that can stand as it is may not be escaped: \x41 is refused because A is printable.
    const Case cases[] = {
        {"keyframe 0 0.5 1\n", "4: expected animation 1 of a set"},
        {"target 0 RightHip 0 0 0 0\n", "4: expected animation 1 of a set"},
        {"animation 0 2 2 0 1 A\n", "4: expected animation 1 of a set"},
        {"animation 0 1 1 0 1 A\ndraw 0\n", "5: expected a keyframe"},
        {one + "draw 0\n", "6: expected a target"},
        {one + kCheck0, "6: expected a target"},
        {one + target + "keyframe 0 0.5 0\n", "7: expected animation 1 of a set"},
        {"animation 0 1 2 0 1 A\nkeyframe 0 0.5 0\ndraw 0\n", "6: expected animation 2 of 2"},
        {"animation 0 1 2 0 1 A\nkeyframe 0 0.5 0\nanimation 0 1 2 0 1 B\n",
         "6: expected animation 2 of 2"},
        {"animation 0 1 2 0 1 A\nkeyframe 0 0.5 0\nanimation 0 2 2 0 1 A\n",
         "6: expected a name that no other animation of the set has"},
        {"animation 0 1 1 2 1 A\n", "4: expected a loop flag 0 or 1"},
        {"animation 0 1 1 0 0 A\n", "4: expected a count of keyframes 1..100000"},
        {"animation 0 1 0 0 1 A\n", "4: expected a count of animations 1..1000"},
        {"animation 0 1 1 0 1 \\x41\n",
         "4: expected a name of 1..32 bytes, each printable or \\xNN"},
        {"animation 0 1 1 0 1 \\x1\n",
         "4: expected a name of 1..32 bytes, each printable or \\xNN"},
        {"animation 0 1 1 0 1 " + std::string(33, 'n') + "\n",
         "4: expected a name of 1..32 bytes, each printable or \\xNN"},
        {"animation 0 1 1 0 1 A B\n", "4: expected 6 fields after \"animation\", one space apart"},
        {"animation 0 1 1 0 1 A\nkeyframe 0 0 1\n", "5: expected a positive duration in seconds"},
        {"animation 0 1 1 0 1 A\nkeyframe 0 nan 1\n", "5: expected a positive duration in seconds"},
        {"animation 0 1 1 0 1 A\nkeyframe 0 0.5 11\n", "5: expected a count of targets 0..10"},
        {one + "target 0 Hip 0 0 0 0\n",
         "6: expected a joint's name (PelvisSpine ... RightElbow) that the keyframe has no target "
         "for yet"},
        {"animation 0 1 1 0 1 A\nkeyframe 0 0.5 2\n" + target + target,
         "7: expected a joint's name (PelvisSpine ... RightElbow) that the keyframe has no target "
         "for yet"},
        {one + "target 0 RightHip 0 1e999 0 0\n", "6: expected an angle in degrees about Y"},
        {one + "target 0 RightHip 0 0 0x1 0\n", "6: expected an angle in degrees about Z"},
        {one + "target 0 RightHip 0 0 0 -1\n", "6: expected a motor force, 0 for the joint's own"},
        {one + "target 1 RightHip 0 0 0 0\n",
         "6: expected the frame 0 (the steps recorded before this line)"},
        {one + target + "end 0 0123456789abcdef\n" + one,
         "8: expected nothing after the end record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        EXPECT_EQ(refusal(withHeader(c.records)), "s.txt:" + c.expected);
    }
    // A last line cut off inside a record with names and decimals is left out.
    Recording read;
    std::string error;
    // The line ends after -4, the first part of an angle of -40, with two angles and the force
    // still to come. Reading succeeds although the keyframe is still short of its target.
    EXPECT_TRUE(
        recording_format::parse(withHeader(one + "target 0 RightHip -4"), "s.txt", read, error))
        << error;
    EXPECT_EQ(read.cutOffLine, 6);
}

}  // namespace animation_records

TEST(RecordingFormat, EveryJointControlReadsBackAsTheControlWritten) {
    // Runs over the ids from kHoldPose up to kAllCount, the hold-pose button and then the joints'
    // controls, so no list of joints has to be kept here.
    for (int id = panel_control::kHoldPose; id < panel_control::kAllCount; ++id) {
        const bool setting = panel_control::control(id).setting;
        InputEvent event{setting ? Kind::Setting : Kind::Button, {id, 0, 0, 0}, 0};
        // 12.5 lies in both ranges, -180 to 180 for an angle and 1 to 1000000000 for a force, and
        // a float holds it exactly, so the comparison below can be exact.
        event.setting = setting ? 12.5f : 0.f;
        RecordLine line;
        line.type = Type::Input;
        line.frame = 1;
        line.event = event;
        const std::string written = recording_format::formatLine(line);
        SCOPED_TRACE(written);
        Recording read;
        std::string error;
        ASSERT_TRUE(recording_format::parse(
            withHeader(kCheck0 + "step 0 16666\n" + written + "step 1 1\n"), "s.txt", read, error))
            << error;
        // Check, step, the control's record and the second step, which puts the control at index
        // 2.
        ASSERT_EQ(read.lines.size(), 4u);
        EXPECT_EQ(read.lines[2].event.values[0], id);
        EXPECT_EQ(read.lines[2].event.setting, event.setting);
        // Each control of the loop but hold pose belongs to a joint, and its line must name that
        // joint after a dot, as in force.RightElbow; hold pose belongs to none and gives -1.
        const int joint = panel_control::jointOf(id);
        if (id == panel_control::kHoldPose)
            EXPECT_EQ(joint, -1);
        else
            EXPECT_NE(written.find(std::string(".") + kJointNames[joint]), std::string::npos);
    }
}
