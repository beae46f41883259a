/*
 * Writes and reads the text form of a recording, one record a line. formatLine and animationLines
 * produce the lines; parse and load feed bytes to a Reader, which gathers a line, checks it
 * against the header or the record rules and appends the accepted record to the Recording. Both
 * directions share the kNames table and must agree on the order of fields. The Reader carries
 * state from line to line: the steps so far, the last check and the animation set in progress. The
 * first line that breaks a rule ends the reading, with an error that names the file, the line and
 * what was expected.
 */
#include "session/RecordingFormat.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "animation/Animation.h"
#include "animation/AnimationText.h"
#include "rig/Degrees.h"
#include "rig/JointNames.h"
#include "session/BuildIdentity.h"
#include "session/PanelControls.h"
#include "session/PrintableText.h"

namespace recording_format {
namespace {

using Type = RecordLine::Type;
using Kind = InputEvent::Kind;

// In bytes, without the line end.
constexpr size_t kLongestLine = 200;

// A record's first word and what it stands for. The kind matters for Type::Input alone; the other
// rows carry Kind::Key to fill the column, and wordOf ignores it there.
struct Name {
    const char* word;
    Type type;
    Kind kind;
};
const Name kNames[] = {
    {"step", Type::Step, Kind::Key},
    {"draw", Type::Draw, Kind::Key},
    {"key", Type::Input, Kind::Key},
    {"keyup", Type::Input, Kind::KeyUp},
    {"special", Type::Input, Kind::Special},
    {"specialup", Type::Input, Kind::SpecialUp},
    {"mouse", Type::Input, Kind::Mouse},
    {"motion", Type::Input, Kind::Motion},
    {"passive", Type::Input, Kind::PassiveMotion},
    {"reshape", Type::Input, Kind::Reshape},
    {"button", Type::Input, Kind::Button},
    {"setting", Type::Input, Kind::Setting},
    {"check", Type::Check, Kind::Key},
    {"close", Type::Close, Kind::Key},
    {"end", Type::End, Kind::Key},
    {"animation", Type::Animation, Kind::Key},
    {"keyframe", Type::Keyframe, Kind::Key},
    {"target", Type::Target, Kind::Key},
    {"mark", Type::Mark, Kind::Key},
};

// The most animations a recorded set holds, keyframes an animation and bytes a name: so that a
// record stays within a line's length.
constexpr long long kMostAnimations = 1000;
constexpr long long kMostKeyframes = 100000;

bool isAnimationRecord(Type type) {
    return type == Type::Animation || type == Type::Keyframe || type == Type::Target;
}

// A name as one field: printable ASCII but the space and the backslash as it is, every other
// byte as \xNN.
std::string nameField(const std::string& name) {
    std::string field;
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // The space has to be escaped because fieldsOf splits at every space, and the backslash
        // because it starts an escape: the name `a b` becomes `a\x20b`.
        if (byte > 0x20 && byte < 0x7f && c != '\\') {
            field += c;
        } else {
            // Backslash, x, two digits and the terminating zero. The byte is unsigned, so it never
            // prints more than two digits.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            field += escaped;
        }
    }
    return field;
}

// The value of a lower-case hex digit, or -1. Upper case is refused, which leaves each byte one
// spelling.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A name field as nameField writes it, and only so.
bool readName(const std::string& field, std::string& name) {
    name.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(field[i]);
        if (field[i] != '\\') {
            if (byte <= 0x20 || byte >= 0x7f)
                return false;
            name += field[i];
            continue;
        }
        // An escape is four characters long, so field[i + 3] has to exist: `\x20` at i = 0 needs a
        // field of at least 4. The length is tested first, before the characters are looked at.
        if (i + 3 >= field.size() || field[i + 1] != 'x' || hexDigit(field[i + 2]) < 0 ||
            hexDigit(field[i + 3]) < 0)
            return false;
        // `\x20` gives 2 * 16 + 0 = 32, a space, and is accepted. `\x41` gives 65, the letter A,
        // which nameField writes as itself, so it is refused.
        const int value = hexDigit(field[i + 2]) * 16 + hexDigit(field[i + 3]);
        if (value > 0x20 && value < 0x7f && value != '\\')
            return false;  // written as itself
        name += char(value);
        // The loop's own ++i passes the fourth character.
        i += 3;
    }
    // The limit counts the decoded bytes, not the characters of the field, which can be four times
    // as many.
    return !name.empty() && name.size() <= size_t(kLongestAnimationName);
}

// A decimal that reads whole as a finite double.
bool readDecimal(const std::string& field, double& value) {
    if (field.empty() || field.size() > 32)
        return false;
    // strtod alone would also take leading white space, hex floats, `inf` and `nan`; none of them
    // gets past this set of characters.
    for (const char c : field)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e'))
            return false;
    char* end = nullptr;
    value = std::strtod(field.c_str(), &end);
    // Refuses a field that strtod reads in part, such as `1-2`, and one that overflows, such as
    // `1e999`. `value` is written even when the result is false.
    return end == field.c_str() + field.size() && std::isfinite(value);
}

const char* wordOf(const RecordLine& line) {
    for (const Name& name : kNames) {
        if (name.type == line.type && (line.type != Type::Input || name.kind == line.event.kind))
            return name.word;
    }
    return "?";
}

// Splits at every single space. Two spaces in a row give an empty field, and an empty line gives
// one empty field, so the result always has a first element.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t space = line.find(' ', start);
        // Without a further space, `space - start` is still at least as large as what is left of
        // the line, and substr stops at the end.
        fields.push_back(line.substr(start, space - start));
        if (space == std::string::npos)
            return fields;
        start = space + 1;
    }
}

// A decimal integer in [low, high], nothing else.
bool readInteger(const std::string& field, long long low, long long high, long long& value) {
    // Twelve characters hold at most 999999999999, so the sum below cannot overflow a long long.
    if (field.empty() || field.size() > 12)
        return false;
    size_t i = 0;
    const bool negative = field[0] == '-';
    if (negative && field.size() == 1)
        return false;
    i += negative;
    long long magnitude = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9')
            return false;
        magnitude = magnitude * 10 + (field[i] - '0');
    }
    value = negative ? -magnitude : magnitude;
    return value >= low && value <= high;
}

bool readChecksum(const std::string& field, std::uint64_t& value) {
    // Sixteen digits of four bits fill the 64 bits exactly, so nothing is shifted out; formatLine
    // pads to this width.
    if (field.size() != 16)
        return false;
    value = 0;
    for (char c : field) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        value = value << 4 | std::uint64_t(digit);
    }
    return true;
}

// The ranges of an input event's values, in order.
struct Range {
    long long low, high;
    const char* what;
};
constexpr long long kFar = 1000000;  // pixels: the pointer can be far outside the window
static_assert(kLargestWindowSide == 16384, "the reshape's ranges below name it");
// The order matters: the range at index i checks the field at 2 + i and fills event.values[i]. The
// size of the list also enters the number of fields that record() demands, so a range added here
// changes the format.
std::vector<Range> rangesOf(Kind kind) {
    switch (kind) {
        case Kind::Key:
        case Kind::KeyUp:
            return {{0, 255, "a key code 0..255"}, {-kFar, kFar, "an x"}, {-kFar, kFar, "a y"}};
        case Kind::Special:
        case Kind::SpecialUp:
            return {{0, 65535, "a special key code 0..65535"},
                    {-kFar, kFar, "an x"},
                    {-kFar, kFar, "a y"}};
        case Kind::Mouse:
            return {{0, 31, "a button 0..31"},
                    {0, 1, "a button state 0 or 1"},
                    {-kFar, kFar, "an x"},
                    {-kFar, kFar, "a y"}};
        case Kind::Motion:
        case Kind::PassiveMotion:
            return {{-kFar, kFar, "an x"}, {-kFar, kFar, "a y"}};
        case Kind::Reshape:
            return {{1, kLargestWindowSide, "a width 1..16384"},
                    {1, kLargestWindowSide, "a height 1..16384"}};
        case Kind::Button:
        case Kind::Setting:
            break;  // a control's name (and a setting's value), read by panelRecord
    }
    return {};
}

// Whether a last line that the file ends inside can be the start of a record: only the bytes a
// record is made of, and a first word that begins a record's name (or is one, when a space
// follows it).
bool couldBeginRecord(const std::string& start) {
    const size_t space = start.find(' ');
    const std::string word = start.substr(0, space);
    // The animation records hold names and decimals: any printable byte.
    const bool animationRecord = space != std::string::npos &&
                                 (word == "animation" || word == "keyframe" || word == "target");
    // A setting's name may name a joint (`target.RightHip.x`), its value is a decimal.
    const bool settingRecord = space != std::string::npos && word == "setting";
    // The wider sets of characters apply only once a space has followed the word, since until then
    // the word itself may be incomplete.
    for (char c : start) {
        if (animationRecord
                ? !(c >= 0x20 && c < 0x7f)
                : !((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
                    (settingRecord && (c == '.' || c == '+' || (c >= 'A' && c <= 'Z')))))
            return false;
    }
    // Without a space the word may be unfinished: `st` can become `step`. With one it has to be a
    // whole name, so `st ` begins nothing.
    for (const Name& name : kNames) {
        const std::string candidate = name.word;
        if (space == std::string::npos ? candidate.compare(0, word.size(), word) == 0
                                       : candidate == word)
            return true;
    }
    return false;
}

// Reads a recording as its bytes come, line by line, keeping no more of the file than the line
// it is in: the first line that cannot be a recording's is refused as soon as it is read, and a
// line longer than any record as soon as it is that long.
class Reader {
public:
    // Keeps references to the file name, the recording and the error text, so all three must
    // outlive the Reader. What the recording held before is dropped at once, whether or not the
    // reading succeeds.
    Reader(const std::string& file, Recording& recording, std::string& error, bool anyBuild)
        : file(file), recording(recording), error(error), anyBuild(anyBuild) {
        recording = Recording{};
        recording.file = file;
    }

    // The file's next bytes.
    bool feed(const char* bytes, size_t count) {
        // A line may be spread over any number of calls: what follows the last newline stays in
        // `pending` and the next call continues it. After a false result the Reader is not to be
        // fed again.
        const char* const end = bytes + count;
        while (bytes < end) {
            const void* found = std::memchr(bytes, '\n', size_t(end - bytes));
            const char* newline = found == nullptr ? end : static_cast<const char*>(found);
            const size_t length = size_t(newline - bytes);
            // Room for the CR of a CRLF line end.
            if (pending.size() + length > kLongestLine + 1) {
                // Copies no more than an error needs, however long the line is. The line is
                // reported as number + 1 because take(), which counts lines, has not seen it.
                pending.append(bytes, std::min(length, kLongestLine));
                return overlong(number + 1, pending.substr(0, kLongestLine));
            }
            pending.append(bytes, length);
            bytes = newline;
            if (newline == end)
                break;
            ++bytes;
            if (!take(true))
                return false;
        }
        return true;
    }

    // The file has ended: a last line without its newline is cut off.
    bool finish() {
        // `pending` is empty when the file ended with a newline, and then there is no last line to
        // judge.
        if (!pending.empty() && !take(false))
            return false;
        if (number < 3)
            return fail(number + 1, number == 0 ? std::string("the first line \"") + kMagic +
                                                      "\" (the file is empty)"
                                                : std::string("the rest of the header"));
        return true;
    }

    // Returns false in every case, so that a caller can refuse a line with `return fail(...)`. The
    // file name is made printable here; text quoted from the file has to be made so by the caller.
    bool fail(int line, const std::string& expected) {
        error = printableText(file) + ":" + std::to_string(line) + ": expected " + expected;
        return false;
    }

private:
    // The line gathered in `pending`, ended by its newline (`whole`) or by the end of the file.
    bool take(bool whole) {
        std::string line;
        // Leaves `pending` empty for the next line, whatever becomes of this one.
        line.swap(pending);
        const int at = ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // feed() lets 201 bytes through to leave room for a CR. A line whose 201st byte is
        // something else is caught here.
        if (line.size() > kLongestLine)
            return overlong(at, line.substr(0, kLongestLine));
        if (at <= 3) {
            if (!whole)
                return fail(at, "the whole header (the file ends inside it)");
            return header(at, line);
        }
        if (ended)
            return fail(at, "nothing after the end record");
        // A last line without its newline is set aside even if it reads as a whole record, because
        // its end may be lacking: `step 5 1666` can be the start of `step 5 16667`. A line that
        // cannot begin a record goes to record() like any other.
        if (whole || !couldBeginRecord(line))
            return record(at, line);
        recording.cutOffLine = at;
        return true;
    }

    // Line `at` is longer than any line of a recording; `start` is its beginning.
    bool overlong(int at, const std::string& start) {
        // Only the beginning of the line is at hand, so the dots mark the text that the header's
        // error quotes as shortened.
        if (at <= 3)
            return header(at, start + "...");
        if (ended)
            return fail(at, "nothing after the end record");
        return fail(at, "a line of at most " + std::to_string(kLongestLine) + " characters");
    }

    // `at` is 1 to 3 and picks the line to compare with, so the header has to match byte for byte.
    bool header(int at, const std::string& line) {
        const std::string wanted[3] = {kMagic, "program " + programIdentity(),
                                       "physics " + physicsIdentity()};
        const char* const what[3] = {"", "a recording of this build", "a recording made with"};
        if (line == wanted[at - 1])
            return true;
        // anyBuild loosens the program line alone; the physics line still has to be the one of
        // this program.
        if (at == 2 && anyBuild)
            return otherBuild(at, line, wanted[1]);
        if (at == 1)
            return fail(at, std::string("the first line \"") + kMagic +
                                "\" (this is not a joint6dof recording)");
        return fail(at, std::string(what[at - 1]) + " \"" + wanted[at - 1] + "\", found \"" +
                            printableText(line) + "\"");
    }

    // The program line of another build of this version: "program joint6dof 1.0.0 build ID".
    bool otherBuild(int at, const std::string& line, const std::string& ours) {
        const std::string build = " build ";
        // Keeps `ours` up to and including the last ` build `, so `ours` must contain it. With
        // `ours` ending in `1.0.0 build 8c1f`, a line ending in `1.0.0 build 77ab` matches that
        // far and leaves the id `77ab`.
        const std::string version = ours.substr(0, ours.rfind(build) + build.size());
        const std::string id = line.compare(0, version.size(), version) == 0
                                   ? line.substr(version.size())
                                   : std::string();
        // A line of another version has an empty id here, which is neither hex nor `none`, and is
        // refused with the same message as a malformed id.
        bool hex = !id.empty() && id.size() <= 64;
        for (const char c : id)
            hex = hex && hexDigit(c) >= 0;
        if (!hex && id != "none")
            return fail(at, "a recording of this version \"" + version +
                                "ID\" (any build: ID hex digits or none), found \"" +
                                printableText(line) + "\"");
        recording.otherBuild = line.substr(std::string("program ").size());
        return true;
    }

    // Works in three stages: the word fixes the type and the number of fields, the switch reads
    // the fields into `out`, and then the record's place among its neighbours is checked. It is
    // appended to the recording after the last of these, so a refused line is never among the
    // recording's lines.
    bool record(int number, const std::string& line) {
        const std::vector<std::string> fields = fieldsOf(line);
        const Name* name = nullptr;
        for (const Name& candidate : kNames) {
            if (fields[0] == candidate.word)
                name = &candidate;
        }
        if (name == nullptr)
            return fail(number,
                        "a record: step, draw, key, keyup, special, specialup, mouse, "
                        "motion, passive, reshape, button, setting, check, close, end, "
                        "animation, keyframe, target or mark");
        RecordLine out;
        out.type = name->type;
        out.event.kind = name->kind;
        // Starts with the word and the frame, which every record has. A target needs 2 + 5 = 7
        // fields: word, frame, joint, three angles and motor force.
        size_t wanted = 2;
        std::vector<Range> ranges;
        if (out.type == Type::Input) {
            ranges = rangesOf(name->kind);
            wanted += ranges.size() + (InputEvent::carriesModifiers(name->kind) ? 1 : 0);
            // A mouse record says whether the panel took it; a button names its control, a
            // setting its control and value.
            wanted += name->kind == Kind::Mouse || name->kind == Kind::Button ? 1 : 0;
            wanted += name->kind == Kind::Setting ? 2 : 0;
        } else if (out.type == Type::Animation) {
            wanted += 5;
        } else if (out.type == Type::Keyframe) {
            wanted += 2;
        } else if (out.type == Type::Target) {
            wanted += 5;
        } else if (out.type != Type::Draw && out.type != Type::Close) {
            // check, end: a checksum; mark: a name
            wanted += 1;
        }
        // The fixed indexes into `fields` below rely on this test. The message counts one less
        // because it names the word itself apart.
        if (fields.size() != wanted)
            return fail(number, std::to_string(wanted - 1) + " fields after \"" + fields[0] +
                                    "\", one space apart");
        // Used as both the lowest and the highest value, so one number is allowed: after 120 steps
        // every line has to say 120 until the next step is taken.
        const long long steps = stepsSoFar;
        if (!readInteger(fields[1], steps, steps, out.frame))
            return fail(number, "the frame " + std::to_string(steps) +
                                    " (the steps recorded before this line)");
        switch (out.type) {
            case Type::Input: {
                for (size_t i = 0; i < ranges.size(); ++i) {
                    long long value;
                    if (!readInteger(fields[2 + i], ranges[i].low, ranges[i].high, value))
                        return fail(number, ranges[i].what);
                    out.event.values[i] = int(value);
                }
                // Modifiers follow the event's values and are a sum of bits: 5 is SHIFT and ALT.
                if (InputEvent::carriesModifiers(name->kind)) {
                    long long value;
                    if (!readInteger(fields[2 + ranges.size()], 0, 7, value))
                        return fail(number, "modifiers 0..7 (1 SHIFT, 2 CTRL, 4 ALT)");
                    out.event.modifiers = int(value);
                }
                // The panel flag is the last field, behind any modifiers, hence back() and not a
                // fixed index.
                if (name->kind == Kind::Mouse) {
                    long long value;
                    if (!readInteger(fields.back(), 0, 1, value))
                        return fail(number, "a panel flag 0 or 1 (1: the workbench took it)");
                    out.event.panel = value == 1;
                }
                if ((name->kind == Kind::Button || name->kind == Kind::Setting) &&
                    !panelRecord(number, fields, out.event))
                    return false;
                // Holds for the first reshape alone: its sides are at least 1, so afterwards
                // neither size is 0 and later reshapes leave them as they are.
                if (name->kind == Kind::Reshape && recording.windowWidth == 0 &&
                    recording.windowHeight == 0) {
                    recording.windowWidth = out.event.values[0];
                    recording.windowHeight = out.event.values[1];
                }
                break;
            }
            case Type::Step: {
                long long micros;
                if (!readInteger(fields[2], 0, 4294967295ll, micros))
                    return fail(number, "whole microseconds 0..4294967295");
                out.micros = std::uint32_t(micros);
                break;
            }
            case Type::Check:
                // After 120 steps a first check passes and sets lastCheck to 120; a second one
                // before the next step is refused. One after 90 steps fails because 90 is no
                // multiple of 60.
                if (steps % kChecksumEveryFrames != 0 || steps == lastCheck)
                    return fail(number, "a check only at a frame that is a multiple of " +
                                            std::to_string(kChecksumEveryFrames) +
                                            ", once, before its step");
                lastCheck = steps;
                if (!readChecksum(fields[2], out.checksum))
                    return fail(number, "a checksum of 16 hex digits 0-9a-f");
                break;
            case Type::End:
                if (!readChecksum(fields[2], out.checksum))
                    return fail(number, "a checksum of 16 hex digits 0-9a-f");
                break;
            case Type::Draw:
            case Type::Close:
                break;
            case Type::Mark: {
                bool known = false;
                for (const char* mark : kMarkNames)
                    known = known || fields[2] == mark;
                if (!known)
                    return fail(number, "a mark's name: save or picture");
                out.name = fields[2];
                break;
            }
            case Type::Animation:
            case Type::Keyframe:
            case Type::Target:
                if (!animationRecord(number, fields, out))
                    return false;
                break;
        }
        // A set of animations is written whole, one record after the other: while one is
        // incomplete, only its next record may come.
        if (!isAnimationRecord(out.type) && !expected.empty())
            return fail(number, expected);
        // The order the recorder writes and the replay follows: the check of every
        // kChecksumEveryFrames-th frame comes right before that frame's step, nothing between.
        const bool checked = !recording.lines.empty() && recording.lines.back().type == Type::Check;
        if (checked && out.type != Type::Step)
            return fail(number,
                        "the step of frame " + std::to_string(steps) + " right after its check");
        // With 60 steps taken, `check 60` has to come and then `step 60`. The demand hangs on the
        // step, so a session may end at 60 steps without a check.
        if (out.type == Type::Step && steps % kChecksumEveryFrames == 0 && !checked)
            return fail(number,
                        "the check of frame " + std::to_string(steps) + " right before its step");
        // Counted after the line's frame was compared, so the first step carries frame 0 and the
        // lines after it frame 1.
        stepsSoFar += out.type == Type::Step;
        ended = out.type == Type::End;
        // animationRecord has already set `expected` to what follows this record, so an empty one
        // means that the set is complete. The records before the completing one keep -1 in `set`.
        if (isAnimationRecord(out.type)) {
            takeAnimationRecord(out);
            // The record that completes its set hands the set over.
            if (expected.empty())
                out.set = int(recording.sets.size()) - 1;
        }
        recording.lines.push_back(out);
        recording.lineNumbers.push_back(number);
        return true;
    }

    // Reads the control of a button or setting record, and a setting's value.
    bool panelRecord(int number, const std::vector<std::string>& fields, InputEvent& event) {
        const bool setting = event.kind == Kind::Setting;
        const int id = panel_control::find(fields[2]);
        // The control is looked up only for an id that is not negative. Its sort has to agree with
        // the record's word, so a setting's name in a button record is refused.
        if (id < 0 || panel_control::control(id).setting != setting)
            return fail(number, std::string(setting ? "a setting" : "a button") + ": " +
                                    panel_control::names(setting));
        event.values[0] = id;
        if (!setting)
            return true;
        double value = 0;
        const panel_control::Control& control = panel_control::control(id);
        // The value has to be spelled just as floatText writes it, so that formatting the record
        // again gives the same line: `0.50` is refused where floatText writes `0.5`. The range is
        // tested on the double, before it is narrowed to a float.
        if (!readDecimal(fields[3], value) || !panel_control::takes(id, value) ||
            floatText(float(value)) != fields[3])
            return fail(number, std::string("a value of ") + control.name + ": " +
                                    (control.whole ? "a whole number " : "a shortest decimal ") +
                                    floatText(float(control.low)) + ".." +
                                    floatText(float(control.high)));
        event.setting = float(value);
        return true;
    }

    // Reads the fields of an animation, keyframe or target record into `out` and checks that it
    // is the record that the set being read expects next.
    bool animationRecord(int number, const std::vector<std::string>& fields, RecordLine& out) {
        long long value = 0;
        switch (out.type) {
            case Type::Animation: {
                // The count comes after the place in the line but is read first, because it is the
                // upper limit of the place.
                if (!readInteger(fields[3], 1, kMostAnimations, value))
                    return fail(number,
                                "a count of animations 1.." + std::to_string(kMostAnimations));
                out.count = int(value);
                if (!readInteger(fields[2], 1, out.count, value))
                    return fail(number, "an animation's place 1.." + std::to_string(out.count) +
                                            " in its set");
                out.index = int(value);
                // Place 1 may open a set when none is in progress. Any other animation has to be
                // the expected one, count included: after animation 2 of 6 is complete, `3 5` is
                // refused just as `4 6` is.
                if (!(out.index == 1 && expected.empty()) &&
                    !comesNext(number, "animation " + std::to_string(out.index) + " of " +
                                           std::to_string(out.count)))
                    return false;
                if (!readInteger(fields[4], 0, 1, value))
                    return fail(number, "a loop flag 0 or 1");
                out.loop = value == 1;
                if (!readInteger(fields[5], 1, kMostKeyframes, value))
                    return fail(number,
                                "a count of keyframes 1.." + std::to_string(kMostKeyframes));
                out.children = int(value);
                if (!readName(fields[6], out.name))
                    return fail(number, "a name of 1.." + std::to_string(kLongestAnimationName) +
                                            " bytes, each printable or \\xNN");
                // Names have to differ within one set; a later set may use them again.
                if (out.index == 1)
                    setNames.clear();
                for (const std::string& earlier : setNames)
                    if (earlier == out.name)
                        return fail(number, "a name that no other animation of the set has");
                setNames.push_back(out.name);
                // These counters steer nextExpected(). An animation has at least one keyframe, so
                // its own record never completes a set.
                setCount = out.count;
                animationIndex = out.index;
                keyframesLeft = out.children;
                targetsLeft = 0;
                break;
            }
            case Type::Keyframe: {
                if (!comesNext(number, "a keyframe"))
                    return false;
                if (!floatFromText(fields[2], out.duration) || !std::isfinite(out.duration) ||
                    !(out.duration > 0))
                    return fail(number, "a positive duration in seconds");
                // A keyframe may have no targets; the next keyframe or animation then follows at
                // once, or the set is complete.
                if (!readInteger(fields[3], 0, JointCount, value))
                    return fail(number, "a count of targets 0.." + std::to_string(JointCount));
                out.children = int(value);
                // The keyframe counts as taken with its own line, before its targets have come;
                // targetsLeft keeps the set open until they have.
                --keyframesLeft;
                targetsLeft = out.children;
                jointsTaken = 0;
                break;
            }
            case Type::Target: {
                if (!comesNext(number, "a target"))
                    return false;
                const JointIndex joint = jointNamed(fields[2].c_str());
                // jointsTaken has one bit for each joint, bit number `joint`, and starts at 0 with
                // each keyframe. The joints have to fit the bits of an int. JointCount stands for
                // a name that is no joint's, and testing it first keeps it out of the shift.
                if (joint == JointCount || (jointsTaken & (1 << joint)) != 0)
                    return fail(number,
                                "a joint's name (PelvisSpine ... RightElbow) that the "
                                "keyframe has no target for yet");
                jointsTaken |= 1 << joint;
                out.target.joint = joint;
                for (int axis = 0; axis < 3; ++axis) {
                    double degrees = 0;
                    // The radians are tested too, since they are what the target stores.
                    if (!readDecimal(fields[3 + size_t(axis)], degrees) ||
                        !std::isfinite(radiansFromDegrees(degrees)))
                        return fail(number,
                                    std::string("an angle in degrees about ") + "XYZ"[axis]);
                    out.target.angles[axis] = radiansFromDegrees(degrees);
                }
                if (!floatFromText(fields[6], out.target.motorForce) ||
                    !std::isfinite(out.target.motorForce) || out.target.motorForce < 0)
                    return fail(number, "a motor force, 0 for the joint's own");
                --targetsLeft;
                break;
            }
            default:
                break;
        }
        // Moves on only after the record's own fields have been accepted; record() reads the new
        // value to see whether the set is complete.
        expected = nextExpected();
        return true;
    }

    // Whether `what` is what the set being read needs next; refuses line `number` when not.
    bool comesNext(int number, const std::string& what) {
        // The expected text is both the state compared here and the wording of the error, so the
        // strings built in animationRecord and in nextExpected have to stay identical.
        if (expected == what)
            return true;
        return fail(number, expected.empty() ? std::string("animation 1 of a set") : expected);
    }

    // What the set being read needs next; empty when it is complete.
    std::string nextExpected() const {
        // Goes from the inside out: targets, then keyframes, then animations. Take animation 1 of
        // 2 with one keyframe of two targets: the keyframe's line leaves targetsLeft 2 and
        // keyframesLeft 0, so `a target` is expected twice and then `animation 2 of 2`.
        if (targetsLeft > 0)
            return "a target";
        if (keyframesLeft > 0)
            return "a keyframe";
        if (animationIndex > 0 && animationIndex < setCount)
            return "animation " + std::to_string(animationIndex + 1) + " of " +
                   std::to_string(setCount);
        return {};
    }

    // Builds the records of the set as its lines come.
    void takeAnimationRecord(RecordLine& line) {
        switch (line.type) {
            case Type::Animation: {
                // The first animation of a set opens it, and the records that follow are added to
                // the last set, the last animation and its last keyframe. This works because
                // animationRecord has already refused records out of order.
                if (line.index == 1)
                    recording.sets.emplace_back();
                auto animation = std::make_shared<Animation>();
                animation->loop = line.loop;
                recording.animations.push_back(animation);
                // The set gets the bare pointer, while the shared pointer in recording.animations
                // keeps the object alive. The Animation is on the heap, so its address stays the
                // same when either vector grows.
                recording.sets.back().animations.push_back({line.name, animation.get()});
                if (line.index == line.count)
                    animationIndex = 0;
                break;
            }
            case Type::Keyframe:
                recording.animations.back()->keyframes.push_back(Keyframe(line.duration));
                break;
            case Type::Target: {
                Animation& animation = *recording.animations.back();
                // A target is accepted only after a keyframe has asked for it, so there is a last
                // keyframe to index.
                animation.keyframes[animation.keyframes.size() - 1].targets.push_back(line.target);
                break;
            }
            default:
                break;
        }
    }

    const std::string& file;
    Recording& recording;
    std::string& error;
    bool anyBuild;
    // The set of animations being read: what it needs next ("a target", "a keyframe",
    // "animation 3 of 6"; empty when none is incomplete), and where it is.
    std::string expected;
    std::vector<std::string> setNames;
    int setCount = 0;
    // The place, from 1, of the animation last read.
    int animationIndex = 0;
    // Keyframe records that the current animation still needs.
    int keyframesLeft = 0;
    // Target records that the current keyframe still needs.
    int targetsLeft = 0;
    int jointsTaken = 0;
    std::string pending;  // the line read so far, without its newline
    int number = 0;       // the lines taken
    // Step records accepted so far; the frame of every line is compared with it.
    long long stepsSoFar = 0;
    // The step count at the last check. It starts at -1 so that the check at frame 0 is not taken
    // for a repeated one.
    long long lastCheck = -1;
    bool ended = false;
};

}  // namespace

// The three lines that Reader::header compares with; a change here needs the same change there.
std::string header() {
    return std::string(kMagic) + "\nprogram " + programIdentity() + "\nphysics " +
           physicsIdentity() + "\n";
}

// Writes the fields in the order and number that Reader::record reads them, one space apart. It
// checks no ranges, so the record has to hold values that the reader takes.
std::string formatLine(const RecordLine& line) {
    std::string text = std::string(wordOf(line)) + " " + std::to_string(line.frame);
    char checksum[17];
    switch (line.type) {
        case Type::Input: {
            // The file holds the control's name, not its id; panelRecord turns the name back into
            // the id.
            if (line.event.kind == Kind::Button || line.event.kind == Kind::Setting) {
                text += std::string(" ") + panel_control::control(line.event.values[0]).name;
                if (line.event.kind == Kind::Setting)
                    text += " " + floatText(line.event.setting);
                break;
            }
            const int count = InputEvent::valueCount(line.event.kind);
            for (int i = 0; i < count; ++i)
                text += " " + std::to_string(line.event.values[i]);
            if (InputEvent::carriesModifiers(line.event.kind))
                text += " " + std::to_string(line.event.modifiers);
            if (line.event.kind == Kind::Mouse)
                text += line.event.panel ? " 1" : " 0";
            break;
        }
        case Type::Step:
            text += " " + std::to_string(line.micros);
            break;
        case Type::Check:
        case Type::End:
            // Padded with zeros to the 16 digits that readChecksum demands: 255 becomes
            // 00000000000000ff. The buffer has one more place for the terminating zero.
            std::snprintf(checksum, sizeof checksum, "%016" PRIx64, line.checksum);
            text += std::string(" ") + checksum;
            break;
        case Type::Draw:
        case Type::Close:
            break;
        case Type::Mark:
            text += " " + line.name;
            break;
        case Type::Animation:
            text += " " + std::to_string(line.index) + " " + std::to_string(line.count) + " " +
                    (line.loop ? "1" : "0") + " " + std::to_string(line.children) + " " +
                    nameField(line.name);
            break;
        case Type::Keyframe:
            text += " " + floatText(line.duration) + " " + std::to_string(line.children);
            break;
        case Type::Target:
            // A motor force that is not above 0 is written as 0, since the reader refuses a
            // negative one.
            text += std::string(" ") + jointName(JointIndex(line.target.joint)) + " " +
                    degreesText(line.target.angles[0]) + " " + degreesText(line.target.angles[1]) +
                    " " + degreesText(line.target.angles[2]) + " " +
                    floatText(line.target.motorForce > 0 ? line.target.motorForce : 0.f);
            break;
    }
    return text + "\n";
}

// Lists each animation, then each of its keyframes followed by that keyframe's targets, the order
// in which the Reader expects them. Every animation pointer must be valid, and each animation
// needs a keyframe, since the reader refuses a count of 0. An empty set gives no lines.
std::vector<RecordLine> animationLines(const AnimationSet& set, long long frame) {
    std::vector<RecordLine> lines;
    // One record is reused for all lines, so a keyframe's record still carries its animation's
    // name and place. formatLine does not look at them, as it writes the fields of the line's own
    // type.
    RecordLine line;
    line.frame = frame;
    const int count = int(set.animations.size());
    for (int a = 0; a < count; ++a) {
        const Animation& animation = *set.animations[size_t(a)].animation;
        line.type = Type::Animation;
        line.index = a + 1;
        line.count = count;
        line.loop = animation.loop;
        line.children = animation.keyframes.size();
        line.name = set.animations[size_t(a)].name;
        lines.push_back(line);
        for (int k = 0; k < animation.keyframes.size(); ++k) {
            const Keyframe& keyframe = animation.keyframes[k];
            line.type = Type::Keyframe;
            line.duration = keyframe.duration;
            line.children = keyframe.targets.size();
            lines.push_back(line);
            line.type = Type::Target;
            for (int t = 0; t < keyframe.targets.size(); ++t) {
                line.target = keyframe.targets[t];
                lines.push_back(line);
            }
        }
    }
    return lines;
}

// finish() runs only if feed() succeeded, so the first error stays in `error`. After a failure the
// recording can still hold the lines accepted before it.
bool parse(const std::string& text, const std::string& file, Recording& recording,
           std::string& error, bool anyBuild) {
    Reader reader(file, recording, error, anyBuild);
    return reader.feed(text.data(), text.size()) && reader.finish();
}

bool load(const std::string& path, Recording& recording, std::string& error, bool anyBuild) {
    // Binary mode, so the bytes arrive unchanged and the Reader itself deals with CRLF line ends.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        error = printableText(path) + ": " + std::strerror(errno);
        return false;
    }
    Reader reader(path, recording, error, anyBuild);
    std::vector<char> buffer(65536);
    long long read = 0;
    bool ok = true;
    size_t n;
    // `ok` is tested first, so nothing more is read from the file once a line has been refused.
    while (ok && (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
        // The total is compared before the block is fed, so the block that passes the limit is not
        // parsed at all. Shifting the limit right by 20 turns bytes into MiB.
        read += (long long)n;
        if (read > kLargestFile) {
            error = printableText(path) + ": larger than " + std::to_string(kLargestFile >> 20) +
                    " MiB, no recording of this program";
            ok = false;
        } else {
            ok = reader.feed(buffer.data(), n);
        }
    }
    // fread returns 0 at the end of the file and on an error alike. Without this test a failed
    // read would pass for a file that was cut off.
    if (ok && std::ferror(in)) {
        error = printableText(path) + ": " + std::strerror(errno);
        ok = false;
    }
    // Both outcomes of the loop come through here. finish() can wait until the file is closed,
    // because it judges only what the Reader has gathered.
    std::fclose(in);
    return ok && reader.finish();
}

}  // namespace recording_format
