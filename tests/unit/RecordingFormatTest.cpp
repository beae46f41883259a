// The text of a recording: what is written reads back the same, and what is not a recording of
// this build, or is malformed, is refused with its line and what was expected there.

#include <gtest/gtest.h>

#include <string>

#include "app/RecordingFormat.h"

namespace {

using Type = RecordLine::Type;
using Kind = InputEvent::Kind;

std::string withHeader(const std::string& records) {
    return recording_format::header() + records;
}

// The error of a text that must be refused ("" when it is read).
std::string refusal(const std::string& text) {
    Recording recording;
    std::string error;
    if (recording_format::parse(text, "s.txt", recording, error))
        return "";
    return error;
}

TEST(RecordingFormat, EveryKindOfLineReadsBackAsItWasWritten) {
    std::vector<RecordLine> lines;
    // The returned reference points into the vector and may dangle after the next add, so each use
    // ends within its own statement.
    auto add = [&](Type type, long long frame) -> RecordLine& {
        lines.push_back(RecordLine{});
        lines.back().type = type;
        lines.back().frame = frame;
        return lines.back();
    };
    // Frames must equal the number of steps recorded so far: 0 up to the first step, 1 up to the
    // second, then 2. A check is accepted at frame 0 because 0 is a multiple of 60 and its step
    // has not come yet.
    add(Type::Check, 0).checksum = 0x0123456789abcdefull;
    // The largest duration the parser accepts; one more is refused in the malformed cases.
    add(Type::Step, 0).micros = 4294967295u;
    // This reshape is the source of the window size checked after parsing.
    add(Type::Input, 1).event = {Kind::Reshape, {640, 480, 0, 0}, 0};
    add(Type::Draw, 1);
    // Modifiers 7 is 1 + 2 + 4, all three keys held; the negative x shows that positions may lie
    // outside the window.
    add(Type::Input, 1).event = {Kind::Key, {'q', -5, 700, 0}, 7};
    add(Type::Input, 1).event = {Kind::KeyUp, {255, 1, 2, 0}, 1};
    add(Type::Input, 1).event = {Kind::Special, {101, 3, 4, 0}, 4};
    add(Type::Input, 1).event = {Kind::SpecialUp, {12, 3, 4, 0}, 2};
    add(Type::Input, 1).event = {Kind::Mouse, {2, 1, -30, 999999}, 5};
    // Both ends of the coordinate range; 1000001 is refused further down.
    add(Type::Input, 1).event = {Kind::Motion, {-1000000, 1000000, 0, 0}, 0};
    add(Type::Input, 1).event = {Kind::PassiveMotion, {7, 8, 0, 0}, 0};
    add(Type::Step, 1).micros = 0;
    add(Type::Close, 2);
    add(Type::End, 2).checksum = 0xffffffffffffffffull;
    std::string text = recording_format::header();
    for (const RecordLine& line : lines)
        text += recording_format::formatLine(line);

    Recording read;
    std::string error;
    ASSERT_TRUE(recording_format::parse(text, "s.txt", read, error)) << error << "\n" << text;
    ASSERT_EQ(read.lines.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(recording_format::formatLine(lines[i]));
        // Records are compared through their text, so a field that formatLine does not write for a
        // type is not compared.
        EXPECT_EQ(recording_format::formatLine(read.lines[i]),
                  recording_format::formatLine(lines[i]));
        EXPECT_EQ(read.lineNumbers[i], int(i) + 4);
    }
    EXPECT_EQ(read.windowWidth, 640);
    EXPECT_EQ(read.windowHeight, 480);
    EXPECT_EQ(read.steps(), 2);
    // 0 means that no line was cut off, which works as a marker because real lines start at 1.
    EXPECT_EQ(read.cutOffLine, 0);
    EXPECT_EQ(recording_format::formatLine(lines[4]), "key 1 113 -5 700 7\n");
    // The checksum keeps its leading zero, since the parser demands exactly 16 digits.
    EXPECT_EQ(recording_format::formatLine(lines[0]), "check 0 0123456789abcdef\n");
}

TEST(RecordingFormat, AnotherProgramBuildOrPhysicsLibraryIsRefusedAtItsHeaderLine) {
    const std::string header = recording_format::header();
    const size_t line2 = header.find('\n') + 1;
    const size_t line3 = header.find('\n', line2) + 1;
    EXPECT_EQ(refusal(""),
              "s.txt:1: expected the first line \"joint6dof-recording 1\" (the file "
              "is empty)");
    EXPECT_EQ(refusal("joint6dof-recording 2\n" + header.substr(line2)),
              "s.txt:1: expected the first line \"joint6dof-recording 1\" (this is not a "
              "joint6dof recording)");
    // The literal is split because a hex escape takes in every hex digit that follows, and the E
    // would become part of it.
    EXPECT_EQ(refusal("\x7f"
                      "ELF\x02\x01\n"),
              "s.txt:1: expected the first line \"joint6dof-recording 1\" (this is not a "
              "joint6dof recording)");
    const std::string otherBuild =
        header.substr(0, line2) + "program joint6dof 1.0.0 build 00\n" + header.substr(line3);
    // rfind with position 0 matches only at the start of the text; the rest of the message depends
    // on the build, so it is not compared.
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
    EXPECT_EQ(refusal(header.substr(0, line2)), "s.txt:2: expected the rest of the header");
    EXPECT_EQ(refusal(header.substr(0, line3 + 4)),
              "s.txt:3: expected the whole header (the file ends inside it)");
    // A header without records is a valid recording.
    EXPECT_EQ(refusal(header), "");
}

TEST(RecordingFormat, MalformedLinesAreRefusedWithTheirLineAndWhatWasExpected) {
    struct Case {
        std::string records;
        std::string expected;  // after "s.txt:"
    };
    // Each text breaks one rule, often just past its limit: 4294967296 is one above the largest
    // duration, and two spaces in a row make an extra, empty field. After "step 0 16666" one step
    // is recorded, so the next record must carry frame 1. The text with an embedded NUL passes its
    // length, 29 bytes, because construction from a plain literal would stop at the NUL; that byte
    // then belongs to the modifiers field and spoils it.
    const Case cases[] = {
        {"hop 0\n",
         "4: expected a record: step, draw, key, keyup, special, specialup, mouse, "
         "motion, passive, reshape, check, close or end"},
        {"\n",
         "4: expected a record: step, draw, key, keyup, special, specialup, mouse, motion, "
         "passive, reshape, check, close or end"},
        {"step 0\n", "4: expected 2 fields after \"step\", one space apart"},
        {"step 0  16666\n", "4: expected 2 fields after \"step\", one space apart"},
        {"step 0 16666 \n", "4: expected 2 fields after \"step\", one space apart"},
        {"step 0 -1\n", "4: expected whole microseconds 0..4294967295"},
        {"step 0 4294967296\n", "4: expected whole microseconds 0..4294967295"},
        {"step 0 1e4\n", "4: expected whole microseconds 0..4294967295"},
        {"step 0 +5\n", "4: expected whole microseconds 0..4294967295"},
        {"step 1 16666\n", "4: expected the frame 0 (the steps recorded before this line)"},
        {"step 0 16666\nkey 0 97 0 0 0\n",
         "5: expected the frame 1 (the steps recorded before this line)"},
        {"key 0 256 0 0 0\n", "4: expected a key code 0..255"},
        {"key 0 97 0 0 8\n", "4: expected modifiers 0..7 (1 SHIFT, 2 CTRL, 4 ALT)"},
        {"key 0 97 0 0\n", "4: expected 5 fields after \"key\", one space apart"},
        {"mouse 0 0 2 5 5 0\n", "4: expected a button state 0 or 1"},
        {"mouse 0 32 0 5 5 0\n", "4: expected a button 0..31"},
        {"motion 0 1000001 0\n", "4: expected an x"},
        {"passive 0 0 -99999999999999999999\n", "4: expected a y"},
        {"reshape 0 -1 480\n", "4: expected a width 0..65535"},
        {"reshape 0 640 65536\n", "4: expected a height 0..65535"},
        {"special 0 65536 0 0 0\n", "4: expected a special key code 0..65535"},
        {"check 0 0123\n", "4: expected a checksum of 16 hex digits 0-9a-f"},
        {"check 0 0123456789ABCDEF\n", "4: expected a checksum of 16 hex digits 0-9a-f"},
        {"step 0 1\ncheck 1 0123456789abcdef\n",
         "5: expected a check only at a frame that is a multiple of 60, once, before its step"},
        {"check 0 0123456789abcdef\ncheck 0 0123456789abcdef\n",
         "5: expected a check only at a frame that is a multiple of 60, once, before its step"},
        {"end 0 0123456789abcdef\ndraw 0\n", "5: expected nothing after the end record"},
        {"draw 0 1\n", "4: expected 1 fields after \"draw\", one space apart"},
        {std::string("step 0 16666\nkey 1 97 0 0 0\0\n", 29),
         "5: expected modifiers 0..7 (1 SHIFT, 2 CTRL, 4 ALT)"},
        {"step 0 " + std::string(300, '1') + "\n", "4: expected a line of at most 200 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        EXPECT_EQ(refusal(withHeader(c.records)), "s.txt:" + c.expected);
    }
}

TEST(RecordingFormat, ALastLineCutOffIsLeftOutAndItsNumberKept) {
    Recording read;
    std::string error;
    // "step 1 16" has all its fields, yet its number may have lost digits, so the missing newline
    // alone marks the line as cut off.
    ASSERT_TRUE(recording_format::parse(withHeader("step 0 16666\nkey 1 97 0 0 0\nstep 1 16"),
                                        "s.txt", read, error))
        << error;
    EXPECT_EQ(read.lines.size(), 2u);
    EXPECT_EQ(read.steps(), 1);
    EXPECT_EQ(read.cutOffLine, 6);
    // Even a cut-off line that would be malformed: it was never whole.
    ASSERT_TRUE(recording_format::parse(withHeader("step 0 16666\nste"), "s.txt", read, error));
    // The same Recording is parsed into again, so this also shows that the earlier 6 is replaced.
    EXPECT_EQ(read.cutOffLine, 5);
}

}  // namespace
