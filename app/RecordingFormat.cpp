/*
 * Turns records into text and text back into records. Writing takes one call a record: wordOf
 * finds its word and formatLine appends its numbers. Reading goes from load, which takes the whole
 * file into memory, to parse, which cuts the text into lines and hands the first three to
 * Reader::header and the rest to Reader::record. Reader carries the step count, the last check and
 * the end mark from line to line, so lines must reach it in file order. Both directions share
 * kNames and must agree on a record's fields, or a line written here would be refused on reading.
 */
#include "app/RecordingFormat.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/BuildIdentity.h"

namespace recording_format {
namespace {

using Type = RecordLine::Type;
using Kind = InputEvent::Kind;

// Counted without the newline; parse tests it before it copies the line.
constexpr size_t kLongestLine = 200;

// Ties a record's word to its type and, for input, to the event's kind.
struct Name {
    const char* word;
    Type type;
    Kind kind;
};
// Used in both directions, so a new word added here can be written and read. Kind means something
// only for Type::Input; the other rows hold Kind::Key as a filler.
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
    {"check", Type::Check, Kind::Key},
    {"close", Type::Close, Kind::Key},
    {"end", Type::End, Kind::Key},
};

// Several rows share Type::Input, so the kind decides between those; for other types the kind is
// ignored, whatever the event holds.
const char* wordOf(const RecordLine& line) {
    for (const Name& name : kNames) {
        if (name.type == line.type && (line.type != Type::Input || name.kind == line.event.kind))
            return name.word;
    }
    // Reached only for a type or kind without a row in kNames; Reader::record refuses this word.
    return "?";
}

// Splits at single spaces and keeps empty fields: "step 0 5" gives three fields, and a second
// space between two of them gives a fourth, empty one, which the field count in record then
// refuses. An empty line gives one empty field, so fields[0] can be read without a test.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t space = line.find(' ', start);
        // Without a further space the length is far too large, and substr cuts it at the end of
        // the line.
        fields.push_back(line.substr(start, space - start));
        if (space == std::string::npos)
            return fields;
        start = space + 1;
    }
}

// A decimal integer in [low, high], nothing else.
bool readInteger(const std::string& field, long long low, long long high, long long& value) {
    // Twelve characters hold at most 999999999999, so the sum below cannot overflow a long long,
    // and the largest step value, 4294967295, still fits with its ten digits.
    if (field.empty() || field.size() > 12)
        return false;
    size_t i = 0;
    const bool negative = field[0] == '-';
    // A lone minus sign has no digits and would otherwise read as 0.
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

// Takes exactly what formatLine writes: 16 digits, lower case, with leading zeros.
bool readChecksum(const std::string& field, std::uint64_t& value) {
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
        // Each digit moves the earlier ones up by four bits, so 16 digits fill the 64 bits
        // exactly: "...1f" ends as 1 * 16 + 15 = 31.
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
// The number of ranges is also the number of values record expects on the line. It has to match
// InputEvent::valueCount, which formatLine uses, and the order has to match the event's values.
// The text of a range completes the "expected" message.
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
            return {{0, 65535, "a width 0..65535"}, {0, 65535, "a height 0..65535"}};
    }
    return {};
}

// Checks the lines one after another and appends the good ones to the recording. It keeps
// references to the file name, the recording and the error text, so these must outlive it.
class Reader {
public:
    Reader(const std::string& file, Recording& recording, std::string& error)
        : file(file), recording(recording), error(error) {}

    // Returns false so that a caller can report and give up in one statement.
    bool fail(int line, const std::string& expected) {
        error = file + ":" + std::to_string(line) + ": expected " + expected;
        return false;
    }

    // Compares the whole line, so a different build or physics library is refused before a record
    // is read. A wrong first line gets its own message, since the file is then probably something
    // else; the later two show the wanted and the found text.
    bool header(int number, const std::string& line, const std::string& wanted, const char* what) {
        if (line == wanted)
            return true;
        if (number == 1)
            return fail(number, std::string("the first line \"") + kMagic +
                                    "\" (this is not a joint6dof recording)");
        return fail(number, std::string(what) + " \"" + wanted + "\", found \"" + line + "\"");
    }

    // Checks the word, the number of fields, the frame and then the values, in that order, so the
    // message names the first thing that is wrong. The line is appended only after all of them
    // have passed.
    bool record(int number, const std::string& line) {
        if (ended)
            return fail(number, "nothing after the end record");
        const std::vector<std::string> fields = fieldsOf(line);
        const Name* name = nullptr;
        for (const Name& candidate : kNames) {
            if (fields[0] == candidate.word)
                name = &candidate;
        }
        if (name == nullptr)
            return fail(number,
                        "a record: step, draw, key, keyup, special, specialup, mouse, "
                        "motion, passive, reshape, check, close or end");
        RecordLine out;
        out.type = name->type;
        out.event.kind = name->kind;
        // The word and the frame. A motion line adds its two ranges and wants 4 fields; a step
        // adds its microseconds and wants 3. The message below counts without the word, so it asks
        // for 3 and 2.
        size_t wanted = 2;
        std::vector<Range> ranges;
        if (out.type == Type::Input) {
            ranges = rangesOf(name->kind);
            wanted += ranges.size() + (InputEvent::carriesModifiers(name->kind) ? 1 : 0);
        } else if (out.type != Type::Draw && out.type != Type::Close) {
            wanted += 1;
        }
        if (fields.size() != wanted)
            return fail(number, std::to_string(wanted - 1) + " fields after \"" + fields[0] +
                                    "\", one space apart");
        const long long steps = stepsSoFar;
        // With both limits equal to the step count, only that one number passes. After two step
        // lines a line must say 2, and it stays 2 until the next step line has been read.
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
                if (InputEvent::carriesModifiers(name->kind)) {
                    long long value;
                    // Three bits, so 5 means SHIFT and ALT. They are the last field, after the
                    // event's values.
                    if (!readInteger(fields.back(), 0, 7, value))
                        return fail(number, "modifiers 0..7 (1 SHIFT, 2 CTRL, 4 ALT)");
                    out.event.modifiers = int(value);
                }
                // Later reshapes leave the size alone. One of 0 by 0 changes nothing, so the next
                // reshape is still taken.
                if (name->kind == Kind::Reshape && recording.windowWidth == 0 &&
                    recording.windowHeight == 0) {
                    recording.windowWidth = out.event.values[0];
                    recording.windowHeight = out.event.values[1];
                }
                break;
            }
            case Type::Step: {
                long long micros;
                // The full range of the 32-bit field, so the cast below loses nothing.
                if (!readInteger(fields[2], 0, 4294967295ll, micros))
                    return fail(number, "whole microseconds 0..4294967295");
                out.micros = std::uint32_t(micros);
                // Raised after the frame was compared, since a step line carries the count before
                // it: the first one says 0.
                ++stepsSoFar;
                break;
            }
            case Type::Check:
                // Frames 0, 60, 120 and so on may have a check. Once the step of frame 60 is read
                // the count is 61, so a check for 60 can no longer follow it.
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
                // Makes record refuse what follows. parse does not ask for an end record, so a
                // session that was killed between two lines still loads.
                ended = true;
                break;
            case Type::Draw:
            case Type::Close:
                break;
        }
        // The two vectors grow together: entry i of one belongs to entry i of the other.
        recording.lines.push_back(out);
        recording.lineNumbers.push_back(number);
        return true;
    }

private:
    const std::string& file;
    Recording& recording;
    std::string& error;
    long long stepsSoFar = 0;
    // Starts at -1, which no frame equals, so the check at frame 0 is accepted.
    long long lastCheck = -1;
    bool ended = false;
};

}  // namespace

// parse compares with the same three lines, built there without their newlines; a change of
// wording has to be made in both places.
std::string header() {
    return std::string(kMagic) + "\nprogram " + programIdentity() + "\nphysics " +
           physicsIdentity() + "\n";
}

// The fields must come in the order Reader::record reads them: word, frame, values, then modifiers
// for the kinds that carry them.
std::string formatLine(const RecordLine& line) {
    std::string text = std::string(wordOf(line)) + " " + std::to_string(line.frame);
    // Sixteen digits and the terminating null.
    char checksum[17];
    switch (line.type) {
        case Type::Input: {
            const int count = InputEvent::valueCount(line.event.kind);
            for (int i = 0; i < count; ++i)
                text += " " + std::to_string(line.event.values[i]);
            if (InputEvent::carriesModifiers(line.event.kind))
                text += " " + std::to_string(line.event.modifiers);
            break;
        }
        case Type::Step:
            text += " " + std::to_string(line.micros);
            break;
        case Type::Check:
        case Type::End:
            // Padded with zeros because readChecksum wants the full width: 255 becomes
            // 00000000000000ff.
            std::snprintf(checksum, sizeof checksum, "%016" PRIx64, line.checksum);
            text += std::string(" ") + checksum;
            break;
        case Type::Draw:
        case Type::Close:
            break;
    }
    return text + "\n";
}

// Fails at the first bad line; `recording` then still holds the lines before it, so a caller must
// look at the result first.
bool parse(const std::string& text, const std::string& file, Recording& recording,
           std::string& error) {
    recording = Recording{};
    recording.file = file;
    Reader reader(file, recording, error);
    const std::string headers[3] = {kMagic, "program " + programIdentity(),
                                    "physics " + physicsIdentity()};
    const char* const what[3] = {"", "a recording of this build", "a recording made with"};
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        ++number;
        const size_t newline = text.find('\n', start);
        const size_t end = newline == std::string::npos ? text.size() : newline;
        // Comes before the cut-off test, so an overlong last line is an error even without its
        // newline.
        if (end - start > kLongestLine)
            return reader.fail(number,
                               "a line of at most " + std::to_string(kLongestLine) + " characters");
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // A cut-off line can look whole: "step 1 16" may be the start of "step 1 16667", so it is
        // not tried. With one record before it, that line is number 5, after three header lines
        // and "step 0 16667", and the recording keeps one entry.
        if (newline == std::string::npos) {
            if (number <= 3)
                return reader.fail(number, "the whole header (the file ends inside it)");
            recording.cutOffLine = number;
            return true;
        }
        if (number <= 3) {
            if (!reader.header(number, line, headers[number - 1], what[number - 1]))
                return false;
        } else if (!reader.record(number, line)) {
            return false;
        }
    }
    if (number < 3)
        return reader.fail(number + 1, number == 0 ? std::string("the first line \"") + kMagic +
                                                         "\" (the file is empty)"
                                                   : std::string("the rest of the header"));
    return true;
}

bool load(const std::string& path, Recording& recording, std::string& error) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buffer[65536];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        // Tested before the append, so the text in memory stays within the limit. The shift turns
        // bytes into MiB: 1 << 30 is shown as 1024.
        if ((long long)(text.size() + n) > kLargestFile) {
            error = path + ": larger than " + std::to_string(kLargestFile >> 20) +
                    " MiB, no recording of this program";
            ok = false;
            break;
        }
        text.append(buffer, n);
    }
    // fread gives 0 at the end of the file and on an error alike; ferror tells them apart. After
    // the size error above, `ok` keeps that message.
    if (ok && std::ferror(in)) {
        error = path + ": " + std::strerror(errno);
        ok = false;
    }
    std::fclose(in);
    return ok && parse(text, path, recording, error);
}

}  // namespace recording_format
