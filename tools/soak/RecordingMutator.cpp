// Makes seeded mutants of a recorded session for scripts/fuzz-recordings: each a copy of the
// recording with one to three changes, drawn from bytes (flipped, set, inserted, deleted, the file
// cut at any byte, CRLF line ends), lines (duplicated, dropped, swapped, moved, reversed, headers
// repeated, lines after the end, the program line's build id changed) and fields (numbers at the
// edges of their ranges and far beyond, fields added and removed, huge fields, other record words,
// other spacing), and records that the reader takes (input events of every kind with extreme
// values, big window sizes, steps with extreme microseconds). Some mutants get their frame numbers
// counted again after the change, so that a record moved or added still reaches the replay instead
// of being refused.
//
//   recording_mutator --input FILE --folder DIR --seed N --count C
//
// Writes DIR/mutant-00000.txt ... and DIR/mutations.txt, a line a mutant saying what was done to
// it. Mutant I depends only on the input, the seed and I.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// splitmix64: the same numbers from the same seed on every machine and library.
class Random {
public:
    // The product is taken before the XOR, so the index only changes the low bits of a start value
    // set by the seed. Seed and index together fix the whole sequence, which is why one mutant can
    // be made again without making those before it.
    Random(std::uint64_t seed, std::uint64_t index) : state(seed * 0x9e3779b97f4a7c15ULL ^ index) {
        // One number is drawn and thrown away before any is used. Taking this out would shift
        // every sequence and so give other mutants for the same seed.
        next();
    }
    // The state only moves by a fixed odd step, wrapping at 64 bits, and the mixing works on a
    // copy that never flows back into it. An odd step visits all 2^64 states before one repeats.
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // In [0, n); 0 when n is 0.
    size_t below(size_t n) { return n == 0 ? 0 : size_t(next() % n); }
    // below(100) gives 0 to 99, so percent(20) is true for 0 to 19, percent(0) never and
    // percent(100) always. It uses up one number whatever the answer.
    bool percent(int p) { return int(below(100)) < p; }
    // The items must not be empty: below(0) gives 0, and items[0] would then be read out of range.
    // The result refers into the vector, so a caller that passes a temporary has to copy it within
    // the same expression.
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[below(items.size())];
    }

private:
    // Every draw moves this, so the number and order of draws are part of what a seed means: one
    // draw more in an operator changes all that follows in that mutant.
    std::uint64_t state;
};

// The record operators leave this many lines at the top alone while there are records to choose
// from; the "header" and "build" operators are the ones that aim at them.
constexpr int kHeaderLines = 3;

// Words of records, followed by near misses: the wrong case, a letter too many, a letter too few.
const std::vector<std::string> kWords = {"step",      "draw",  "key",    "keyup",   "special",
                                         "specialup", "mouse", "motion", "passive", "reshape",
                                         "check",     "close", "end",    "mark",    "STEP",
                                         "Key",       "steps", "mous",   "reshape2"};

// Numbers at the edges of the fields' ranges and past every integer type, and things that only
// look like numbers.
const std::vector<std::string> kNumbers = {"0",
                                           "-1",
                                           "1",
                                           "-0",
                                           "7",
                                           "8",
                                           "31",
                                           "32",
                                           "59",
                                           "60",
                                           "255",
                                           "256",
                                           "65535",
                                           "65536",
                                           "1000000",
                                           "1000001",
                                           "-1000000",
                                           "-1000001",
                                           "2147483647",
                                           "2147483648",
                                           "-2147483648",
                                           "-2147483649",
                                           "4294967295",
                                           "4294967296",
                                           "999999999999",
                                           "-99999999999",
                                           "9999999999999",
                                           "9223372036854775807",
                                           "9223372036854775808",
                                           "-9223372036854775808",
                                           "18446744073709551615",
                                           "18446744073709551616",
                                           "+1",
                                           "1e3",
                                           "0x1f",
                                           "007",
                                           "1.5",
                                           "--1",
                                           "-",
                                           ""};

// A newline is among these, so setting or inserting one of them can break a line in two once the
// text is split again.
const std::vector<char> kOddBytes = {'\0', '\x01', '\t', '\n', '\r',   '\x0b', '\x0c', '\x1b',
                                     ' ',  '-',    '0',  '9',  '\x7f', '\x80', '\xc3', '\xff'};

// Empty parts are kept, so "a  b" split at the space gives "a", "" and "b", and an empty text
// gives one empty string. The result is therefore never empty, and join() with the same separator
// gives back the exact text.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        // When no separator is left, `at` is npos and the length is far too big; substr cuts it at
        // the end of the text, so the last part needs no case of its own.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// Separators go only between parts, none after the last. A text ends with a newline only when its
// last part is an empty string. No parts at all give the same text as one empty part.
std::string join(const std::vector<std::string>& parts, char separator) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : std::string(1, separator)) + parts[i];
    return text;
}

// Digits only: "-1", "+1", "0x1f" and "" are no numbers here, while "007" is one, and so is a run
// of digits too long for every integer type, since nothing is converted.
bool isNumber(const std::string& field) {
    if (field.empty())
        return false;
    for (char c : field) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A recording being changed: its lines without their newlines. `lines` ends with an empty string
// when the text ends with a newline, as split() gives it.
class Mutant {
public:
    // The generator is held by reference and has to outlive the mutant.
    Mutant(const std::string& text, Random& random) : lines(split(text, '\n')), random(random) {}

    std::string text() const { return join(lines, '\n'); }
    // The text is split anew, so newlines that a change of bytes added or removed become line
    // borders or vanish as such.
    void setText(const std::string& text) { lines = split(text, '\n'); }

    // The records' lines: after the header, before the empty string after the last newline.
    size_t firstRecord() const { return std::min<size_t>(kHeaderLines, lines.size()); }
    // Needs at least one line, because it reads the last. Three header lines, one step and a final
    // newline split into five strings; the empty last one is left out, so the end is 4 and the
    // count 1. The comparison keeps the unsigned subtraction from wrapping when a mutant has lost
    // its header.
    size_t recordCount() const {
        const size_t end = lines.size() - (lines.back().empty() ? 1 : 0);
        return end > firstRecord() ? end - firstRecord() : 0;
    }
    // Any line, or a record when there are records.
    size_t anyLine() { return random.below(lines.size()); }
    // Without records this falls back to any line, so an operator gets a usable index even from a
    // mutant already cut down to its header or to nothing. It may then be a header line or the
    // empty last string.
    size_t aRecord() {
        return recordCount() == 0 ? anyLine() : firstRecord() + random.below(recordCount());
    }
    // The steps before line `index`, as a frame field there must say.
    long long framesBefore(size_t index) const {
        // The line at `index` does not count itself: with a step, a draw and a step as the first
        // records, the third gets 1. The space in the compared prefix keeps a word such as "steps"
        // from counting.
        long long steps = 0;
        for (size_t i = firstRecord(); i < index && i < lines.size(); ++i)
            steps += lines[i].compare(0, 5, "step ") == 0;
        return steps;
    }
    // Every record's frame field says again the steps before it.
    void countFrames() {
        // Splitting and joining at the same space keeps the rest of each line byte for byte, odd
        // spacing included.
        long long steps = 0;
        for (size_t i = firstRecord(); i < lines.size(); ++i) {
            std::vector<std::string> fields = split(lines[i], ' ');
            // A frame field that is not plain digits stays as the mutation left it, and such a
            // line is not counted as a step either.
            if (fields.size() < 2 || !isNumber(fields[1]))
                continue;
            // The field is written before the count goes up, as a step carries the number of steps
            // before it: step, draw, step, check get 0, 1, 1 and 2.
            fields[1] = std::to_string(steps);
            steps += fields[0] == "step";
            lines[i] = join(fields, ' ');
        }
    }
    // One in five is a random 64-bit value shifted right by 0 to 63 bits, so that short numbers
    // come up as well as long ones; a shift by 63 leaves 0 or 1. The others come from the list,
    // which also holds the empty string.
    std::string aNumber() {
        if (random.percent(20))
            return std::to_string(random.next() >> random.below(64));
        return random.pick(kNumbers);
    }
    // An input record that the reader takes, for the frame before line `index`.
    std::string inputRecord(size_t index) {
        // The frame is counted from the steps already there, so the new record agrees with its
        // place without countFrames(). No kind made below is a step, so inserting one leaves the
        // frames of later records right.
        const std::string frame = std::to_string(framesBefore(index));
        auto in = [&](const std::vector<long long>& values) {
            return std::to_string(random.pick(values));
        };
        // Both sides of a width of 640 are here, with negative positions and ones far outside a
        // window.
        const std::vector<long long> xy = {0, -1, 1, 320, 639, 640, 65535, 1000000, -1000000};
        const std::vector<long long> modifiers = {0, 1, 2, 3, 4, 5, 6, 7};
        const std::string position = in(xy) + " " + in(xy);
        switch (random.below(9)) {
            case 0:
                return std::string(random.percent(50) ? "key " : "keyup ") + frame + " " +
                       std::to_string(random.below(256)) + " " + position + " " + in(modifiers);
            // The code is one of twenty candidates, the last of them any number below 65536. That
            // one is drawn whether or not it is picked, since the list is built first.
            case 1:
                return std::string(random.percent(50) ? "special " : "specialup ") + frame + " " +
                       in({0,   1,   5,   12,    13,
                           100, 101, 102, 103,   104,
                           105, 106, 107, 108,   112,
                           114, 255, 256, 65535, (long long)random.below(65536)}) +
                       " " + position + " " + in(modifiers);
            case 2:
                return "mouse " + frame + " " + in({0, 1, 2, 3, 4, 5, 31}) + " " + in({0, 1}) +
                       " " + position + " " + in(modifiers) + " " + in({0, 1});
            case 3:
                return std::string(random.percent(50) ? "motion " : "passive ") + frame + " " +
                       position;
            case 4:
                return bigReshape(frame);
            // Names with a dot stand among the plain ones, so both forms of button name are tried.
            case 5: {
                const char* const buttons[] = {"previous",   "next",     "spawn",      "reset",
                                               "pause",      "step",     "slower",     "shadows",
                                               "targetpose", "keep",     "playkept",   "save",
                                               "droplast",   "holdpose", "target.Hip", "force.x"};
                return "button " + frame + " " + buttons[random.below(std::size(buttons))];
            }
            case 6: {
                // The settings at and around the ends of their ranges.
                // The joints' by their names and by names of no joint or axis.
                const char* const settings[] = {"play",
                                                "gravity",
                                                "iterations",
                                                "target.RightHip.x",
                                                "target.Neck.x",
                                                "target.LeftKnee.w",
                                                "force.SpineHead",
                                                "force.RightHip.x",
                                                "target.RightHip",
                                                "select",
                                                "duration",
                                                "force",
                                                "substeps",
                                                "plot"};
                // Values are kept as text because their spelling matters too: 1e+09 and 1000000000
                // are one number written two ways. They are drawn apart from the setting, so one
                // value can meet any of the names.
                const char* const values[] = {
                    "1",          "6",     "7",    "1000", "-1000",  "-9.8",  "0",
                    "-0.1",       "100",   "1001", "180",  "-180.5", "1e+09", "1000000000",
                    "1000000001", "0.001", "4",    "5",    "29",     "30"};
                return "setting " + frame + " " + settings[random.below(std::size(settings))] +
                       " " + values[random.below(std::size(values))];
            }
            case 7: {
                // The marks of the keys that act only live, and names that are none.
                const char* const marks[] = {"save", "picture", "Save", "quit", "save2"};
                // The 5 is the length of the list above and has to change with it.
                return "mark " + frame + " " + marks[random.below(5)];
            }
            // The ninth outcome of below(9).
            default:
                return "draw " + frame;
        }
    }
    // Width and height are drawn apart, so a window of 0 x 65535 can come up as well as 65535 x
    // 65535. The caller gives the frame, because it knows where the record will stand.
    std::string bigReshape(const std::string& frame) {
        const std::vector<long long> sizes = {0, 1, 2, 4096, 16384, 32768, 65534, 65535};
        return "reshape " + frame + " " + std::to_string(random.pick(sizes)) + " " +
               std::to_string(random.pick(sizes));
    }

    // Operators change this directly. It must hold at least one string whenever an operator
    // starts, since recordCount() and several operators read the last one; mutate() puts an empty
    // string back after an operator that took everything.
    std::vector<std::string> lines;
    // The same generator that mutate() draws from, so the choice of operators and their own draws
    // form one sequence.
    Random& random;
};

// One kind of change. `apply` makes the change in the mutant it is given and returns the words for
// mutations.txt.
struct Operator {
    const char* name;
    std::function<std::string(Mutant&)> apply;  // says what it did
    int weight = 1;                             // how often it is drawn, against the others
};

std::string at(size_t index) {
    return "line " + std::to_string(index + 1);
}

// The step through unsigned char stops a negative char from being widened with its sign: byte 0xff
// prints as 0xff and not as 0xffffffff.
std::string byteOf(char c) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", unsigned(static_cast<unsigned char>(c)));
    return text;
}

// An operator on the whole text, bytes and newlines alike.
std::function<std::string(Mutant&)> onBytes(std::string (*change)(std::string&, Random&)) {
    // The lines are joined to one text for the change and split afterwards, so a byte operator can
    // hit newlines as well. `change` is a plain function pointer, so the lambdas passed in cannot
    // capture anything.
    return [change](Mutant& m) {
        std::string text = m.text();
        const std::string said = change(text, m.random);
        m.setText(text);
        return said;
    };
}

// The table is built at the first call and kept. Both the order of its entries and their weights
// decide which operator a draw lands on, so adding, moving or reweighting one changes the mutants
// that existing seeds give.
const std::vector<Operator>& operators() {
    static const std::vector<Operator> all = {
        // Bytes.
        {"flip", onBytes([](std::string& text, Random& random) {
             // An earlier change in the same mutant, such as a cut at byte 0, can have left no
             // text.
             if (text.empty())
                 return std::string("nothing to flip");
             const size_t p = random.below(text.size());
             const int bit = int(random.below(8));
             // XOR with a single set bit changes just that bit: '0' (0x30) with bit 3 flipped
             // becomes '8' (0x38).
             text[p] = char(text[p] ^ (1 << bit));
             return "bit " + std::to_string(bit) + " of byte " + std::to_string(p) + " flipped";
         })},
        {"set", onBytes([](std::string& text, Random& random) {
             if (text.empty())
                 return std::string("nothing to set");
             const size_t p = random.below(text.size());
             text[p] = random.percent(70) ? random.pick(kOddBytes) : char(random.next());
             return "byte " + std::to_string(p) + " set to " + byteOf(text[p]);
         })},
        {"insert", onBytes([](std::string& text, Random& random) {
             // The size plus one lets the bytes also land after the last byte, and makes an empty
             // text a valid target.
             const size_t p = random.below(text.size() + 1);
             std::string bytes;
             const size_t n = 1 + random.below(8);
             for (size_t i = 0; i < n; ++i)
                 bytes += random.percent(60) ? random.pick(kOddBytes) : char(random.next());
             text.insert(p, bytes);
             return std::to_string(n) + " bytes inserted at byte " + std::to_string(p);
         })},
        {"delete", onBytes([](std::string& text, Random& random) {
             // An empty text needs no case of its own: the position is then 0 and erase removes
             // nothing. Near the end erase stops at the last byte, so the count reported is the
             // most that can go.
             const size_t p = random.below(text.size());
             const size_t n = 1 + random.below(16);
             text.erase(p, n);
             return std::to_string(n) + " bytes deleted at byte " + std::to_string(p);
         })},
        {"truncate", onBytes([](std::string& text, Random& random) {
             // The cut can fall anywhere from 0, which empties the file, to the full size, which
             // leaves it whole.
             const size_t p = random.below(text.size() + 1);
             text.resize(p);
             return "cut off at byte " + std::to_string(p);
         })},
        {"crlf",
         [](Mutant& m) {
             if (m.random.percent(50)) {
                 // The last string is left out because no newline follows it; for the others the
                 // added "\r" comes right before the newline that join() writes.
                 for (size_t i = 0; i + 1 < m.lines.size(); ++i)
                     m.lines[i] += "\r";
                 return std::string("every line ended with CRLF");
             }
             const size_t i = m.anyLine();
             m.lines[i] += "\r";
             return at(i) + " ended with CRLF";
         }},
        {"no-last-newline",
         [](Mutant& m) {
             // Dropping the empty last string is what removes the final newline. The size check
             // keeps one string in place for the cut below.
             if (m.lines.size() > 1 && m.lines.back().empty())
                 m.lines.pop_back();
             // Any length from 0 to the whole line. At 0 the last string is empty, so the text
             // ends with the newline of the line before it.
             const size_t cut = m.random.below(m.lines.back().size() + 1);
             m.lines.back().resize(cut);
             return "the last line cut to " + std::to_string(cut) + " bytes without its newline";
         }},
        // Lines.
        {"duplicate",
         [](Mutant& m) {
             const size_t i = m.aRecord();
             size_t times = m.random.pick(std::vector<size_t>{1, 2, 10, 1000});
             // A field can be a million characters long, and a thousand copies of such a line
             // would take about a gigabyte.
             if (m.lines[i].size() > 10000)
                 times = 1;  // a huge line stays one of a few
             m.lines.insert(m.lines.begin() + long(i), times, m.lines[i]);
             return at(i) + " repeated " + std::to_string(times) + " times";
         }},
        {"drop",
         [](Mutant& m) {
             // Mostly records, but about one time in seven the start may be any line, the header
             // included. The run is one line in 70 of 100 cases and 1 to 60 lines otherwise, cut
             // short at the end of the file.
             const size_t i = m.random.percent(15) ? m.anyLine() : m.aRecord();
             const size_t n = m.random.percent(70) ? 1 : 1 + m.random.below(60);
             const size_t last = std::min(m.lines.size(), i + n);
             m.lines.erase(m.lines.begin() + long(i), m.lines.begin() + long(last));
             if (m.lines.empty())
                 m.lines.push_back("");
             return std::to_string(last - i) + " lines dropped from " + at(i);
         }},
        {"swap",
         [](Mutant& m) {
             const size_t i = m.aRecord();
             // Half the time the neighbour is taken, for a small disorder. On the last line the
             // neighbour is the line itself, and nothing changes.
             const size_t j =
                 m.random.percent(50) ? std::min(i + 1, m.lines.size() - 1) : m.aRecord();
             std::swap(m.lines[i], m.lines[j]);
             return at(i) + " and " + at(j) + " swapped";
         }},
        {"move",
         [](Mutant& m) {
             const size_t i = m.aRecord();
             // A copy, since erasing destroys the string in the vector. The target is drawn after
             // the erase, so it counts places in the shortened list and is also where the line
             // finally stands; it may lie in the header.
             const std::string line = m.lines[i];
             m.lines.erase(m.lines.begin() + long(i));
             const size_t j = m.random.below(m.lines.size() + 1);
             m.lines.insert(m.lines.begin() + long(j), line);
             return at(i) + " moved to " + at(j);
         }},
        {"reverse",
         [](Mutant& m) {
             const size_t i = m.aRecord();
             // A run of 2 to 31 lines, cut off at the end of the file. It can take in the empty
             // last string, which then becomes an empty line at the front of the run.
             const size_t last = std::min(m.lines.size(), i + 2 + m.random.below(30));
             std::reverse(m.lines.begin() + long(i), m.lines.begin() + long(last));
             return "lines " + std::to_string(i + 1) + " to " + std::to_string(last) +
                    " in reverse order";
         }},
        {"repeat-block",
         [](Mutant& m) {
             const size_t i = m.aRecord();
             const size_t last = std::min(m.lines.size(), i + 1 + m.random.below(120));
             // The block is copied first because a vector may not insert a range of its own
             // elements into itself.
             const std::vector<std::string> block(m.lines.begin() + long(i),
                                                  m.lines.begin() + long(last));
             m.lines.insert(m.lines.begin() + long(last), block.begin(), block.end());
             return "lines " + std::to_string(i + 1) + " to " + std::to_string(last) + " twice";
         }},
        {"header",
         [](Mutant& m) {
             // The smaller of the two sizes keeps the index valid when an earlier change left
             // fewer than three lines.
             const size_t h = m.random.below(std::min<size_t>(kHeaderLines, m.lines.size()));
             if (m.random.percent(50)) {
                 m.lines.erase(m.lines.begin() + long(h));
                 return at(h) + " (a header line) dropped";
             }
             const size_t j = m.random.below(m.lines.size() + 1);
             m.lines.insert(m.lines.begin() + long(j), m.lines[h]);
             return at(h) + " (a header line) again at " + at(j);
         }},
        {"build",
         [](Mutant& m) {
             // The program line names another build: one that --any-build reads (an id of hex
             // digits up to 64, or none) or one that no reading takes.
             const size_t id = m.lines.size() < 2 ? std::string::npos : m.lines[1].rfind(" build ");
             // This also covers a mutant with fewer than two lines, for which the search above is
             // not made.
             if (id == std::string::npos)
                 return std::string("no program line to change");
             // The last entry is the recording's own id with a 0 added, where 7 is the length of "
             // build ". It is built from the line before either change below touches it.
             const std::string ids[] = {"0",
                                        std::string(64, 'f'),
                                        std::string(65, 'a'),
                                        "none",
                                        "0123456789ABCDEF",
                                        "",
                                        "00 ",
                                        "\x1b[2J",
                                        m.lines[1].substr(id + 7) + "0"};
             const std::string chosen = ids[m.random.below(std::size(ids))];
             if (m.random.percent(20)) {
                 m.lines[1] = "program joint6dof 0.0.1 build " + chosen;
                 return at(1) + " another version's build \"" + chosen + "\"";
             }
             // All up to and including " build " is kept, so only the id differs from the
             // recording's program line.
             m.lines[1] = m.lines[1].substr(0, id + 7) + chosen;
             return at(1) + " build \"" + chosen + "\"";
         }},
        {"after-end",
         [](Mutant& m) {
             const size_t i = m.aRecord();
             const std::string line = m.lines[i];
             // The copy goes before the empty last string when there is one, so the file still
             // ends with a newline.
             const size_t end = m.lines.back().empty() ? m.lines.size() - 1 : m.lines.size();
             m.lines.insert(m.lines.begin() + long(end), line);
             return at(i) + " again after the last line";
         }},
        {"empty-line",
         [](Mutant& m) {
             const size_t j = m.random.below(m.lines.size() + 1);
             m.lines.insert(m.lines.begin() + long(j),
                            m.random.pick(std::vector<std::string>{"", " ", "\t", "\r", "  "}));
             return "an empty line at " + at(j);
         }},
        // Fields.
        {"number",
         [](Mutant& m) {
             const size_t i = m.aRecord();
             std::vector<std::string> fields = split(m.lines[i], ' ');
             // Field 0, the record's word, is spared unless it is the only one: "motion 5 320 240"
             // has four fields, and 1 to 3 are drawn.
             const size_t f = fields.size() < 2 ? 0 : 1 + m.random.below(fields.size() - 1);
             fields[f] = m.aNumber();
             m.lines[i] = join(fields, ' ');
             return "field " + std::to_string(f) + " of " + at(i) + " set to \"" + fields[f] + "\"";
         }},
        {"nudge",
         [](Mutant& m) {
             const size_t i = m.aRecord();
             std::vector<std::string> fields = split(m.lines[i], ' ');
             const size_t f = fields.size() < 2 ? 0 : 1 + m.random.below(fields.size() - 1);
             // A field that is not a number reads as 0 and so becomes 1 or -1; one past the range
             // is taken as LLONG_MAX or LLONG_MIN.
             const long long value = std::strtoll(fields[f].c_str(), nullptr, 10);
             // At either end of the range the direction is forced, because a step outward would
             // overflow a signed number.
             const bool up = value == LLONG_MIN || (value != LLONG_MAX && m.random.percent(50));
             fields[f] = std::to_string(up ? value + 1 : value - 1);
             m.lines[i] = join(fields, ' ');
             return "field " + std::to_string(f) + " of " + at(i) + " set to " + fields[f];
         }},
        {"add-field",
         [](Mutant& m) {
             const size_t i = m.aRecord();
             std::vector<std::string> fields = split(m.lines[i], ' ');
             // Any place will do, also before the word, which then is no longer the first field.
             const size_t f = m.random.below(fields.size() + 1);
             fields.insert(fields.begin() + long(f), m.aNumber());
             m.lines[i] = join(fields, ' ');
             return "a field added to " + at(i);
         }},
        {"remove-field",
         [](Mutant& m) {
             const size_t i = m.aRecord();
             std::vector<std::string> fields = split(m.lines[i], ' ');
             // The word may go too, and a line of one field becomes an empty line.
             const size_t f = m.random.below(fields.size());
             fields.erase(fields.begin() + long(f));
             m.lines[i] = join(fields, ' ');
             return "field " + std::to_string(f) + " of " + at(i) + " removed";
         }},
        {"huge-field",
         [](Mutant& m) {
             const size_t i = m.aRecord();
             std::vector<std::string> fields = split(m.lines[i], ' ');
             const size_t f = m.random.below(fields.size());
             const size_t length = m.random.pick(std::vector<size_t>{13, 199, 201, 5000, 1000000});
             // Nines still pass isNumber(), so a frame field made huge here is put right again if
             // mutate() counts the frames afterwards; one made of letters stays.
             fields[f] = std::string(length, m.random.percent(80) ? '9' : 'a');
             m.lines[i] = join(fields, ' ');
             return "field " + std::to_string(f) + " of " + at(i) + " made " +
                    std::to_string(length) + " characters long";
         }},
        {"word",
         [](Mutant& m) {
             const size_t i = m.aRecord();
             std::vector<std::string> fields = split(m.lines[i], ' ');
             // The other fields stay, so the new word usually meets fields meant for another
             // record. The word drawn may also be the one already there.
             fields[0] = m.random.pick(kWords);
             m.lines[i] = join(fields, ' ');
             return at(i) + " made a \"" + fields[0] + "\" record";
         }},
        {"spacing",
         [](Mutant& m) {
             const size_t i = m.aRecord();
             const std::string before = m.lines[i];
             const std::vector<std::string> ways = {"  ", "\t", " \t"};
             switch (m.random.below(3)) {
                 case 0:
                     m.lines[i] = " " + before;
                     break;
                 case 1:
                     m.lines[i] = before + " ";
                     break;
                 // Only the first space, the one after the word, is replaced; a line without a
                 // space stays as it was.
                 default: {
                     const size_t space = before.find(' ');
                     if (space != std::string::npos)
                         m.lines[i] = before.substr(0, space) + m.random.pick(ways) +
                                      before.substr(space + 1);
                 }
             }
             return at(i) + " spaced otherwise";
         }},
        // Records the reader takes.
        {"input",
         [](Mutant& m) {
             // From before the first record to after the last, which with a final newline is just
             // before the empty last string.
             const size_t j = m.firstRecord() + m.random.below(m.recordCount() + 1);
             const size_t n = m.random.percent(80) ? 1 : 20;
             std::string said;
             for (size_t k = 0; k < n; ++k) {
                 const std::string record = m.inputRecord(j);
                 // Each record goes in at the same place and pushes the earlier ones down, so they
                 // end in the reverse order of their making and the last made, which is the one
                 // reported, stands first.
                 m.lines.insert(m.lines.begin() + long(j), record);
                 said = record;
             }
             return std::to_string(n) + " records inserted at " + at(j) + " (the last \"" + said +
                    "\")";
         },
         4},
        {"big-reshape",
         [](Mutant& m) {
             for (size_t i = m.firstRecord(); i < m.lines.size(); ++i) {
                 // Each reshape has an even chance and the first one taken ends the search, so the
                 // first in the file is changed half the time, the second a quarter.
                 if (m.lines[i].compare(0, 8, "reshape ") == 0 && m.random.percent(50)) {
                     m.lines[i] = m.bigReshape(std::to_string(m.framesBefore(i)));
                     return at(i) + " made \"" + m.lines[i] + "\"";
                 }
             }
             // Reached when no reshape was there or none was taken. Before the first record no
             // step has gone by, hence the frame 0.
             const size_t j = m.firstRecord();
             m.lines.insert(m.lines.begin() + long(j), m.bigReshape("0"));
             return "\"" + m.lines[j] + "\" inserted at " + at(j);
         },
         2},
        {"micros",
         [](Mutant& m) {
             // Steps are found by trying random records, at most 100 times, so that a recording
             // without steps ends the search too.
             for (size_t tries = 0; tries < 100; ++tries) {
                 const size_t i = m.aRecord();
                 if (m.lines[i].compare(0, 5, "step ") != 0)
                     continue;
                 std::vector<std::string> fields = split(m.lines[i], ' ');
                 // Only a whole record of word, frame and microseconds is used, since the third
                 // field is written below.
                 if (fields.size() != 3)
                     continue;
                 fields[2] = std::to_string(m.random.pick(
                     std::vector<long long>{0, 1, 16666, 16667, 1000000, 2147483648, 4294967295}));
                 m.lines[i] = join(fields, ' ');
                 return at(i) + " made \"" + m.lines[i] + "\"";
             }
             return std::string("no step found");
         },
         2},
        {"step",
         [](Mutant& m) {
             const size_t j = m.firstRecord() + m.random.below(m.recordCount() + 1);
             // The new record's own frame is right, but a step put in here leaves every later
             // record one behind until countFrames() runs.
             const std::string frame = std::to_string(m.framesBefore(j));
             const std::string record = m.random.percent(50)
                                            ? "step " + frame + " 16667"
                                            : "check " + frame + " 0123456789abcdef";
             m.lines.insert(m.lines.begin() + long(j), record);
             return "\"" + record + "\" inserted at " + at(j);
         }},
    };
    return all;
}

// The text of mutant `index`, and what was done to it.
std::string mutate(const std::string& input, std::uint64_t seed, std::uint64_t index,
                   std::string& said) {
    Random random(seed, index);
    Mutant mutant(input, random);
    // One change in 60 of 100 mutants, two in 24 (60 percent of the other 40) and three in 16.
    const int changes = random.percent(60) ? 1 : random.percent(60) ? 2 : 3;
    const std::vector<Operator>& all = operators();
    int weights = 0;
    for (const Operator& change : all)
        weights += change.weight;
    for (int c = 0; c < changes; ++c) {
        // Each weight passed over is taken off the draw until the rest falls inside an entry. The
        // weights add up to 33; a draw of 25 passes the 24 entries of weight 1 before "input" and
        // leaves 1, which is below its weight of 4, so "input" is chosen. A draw is always below
        // the sum, so the walk cannot run off the table.
        int drawn = int(random.below(size_t(weights)));
        size_t o = 0;
        while (drawn >= all[o].weight)
            drawn -= all[o++].weight;
        const Operator& change = all[o];
        // The change itself happens inside this expression, through apply(). The text is added to
        // what `said` holds, so the caller passes an empty string.
        said += std::string(c == 0 ? "" : "; ") + change.name + ": " + change.apply(mutant);
        // An operator can erase the only line, as "header" does with a file of one line, and the
        // next one relies on there being a last string.
        if (mutant.lines.empty())
            mutant.lines.push_back("");
    }
    // Done after all changes, so it counts the lines as they finally stand. It also overwrites a
    // frame field that a change had set to another plain number.
    if (random.percent(40)) {
        mutant.countFrames();
        said += "; frames counted again";
    }
    return mutant.text();
}

}  // namespace

int main(int argc, char** argv) {
    std::string input, folder;
    std::uint64_t seed = 1;
    long count = 0;
    // Options are read in pairs. An unknown one is skipped with its value, and a last word without
    // a partner is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        if (option == "--input")
            input = value;
        else if (option == "--folder")
            folder = value;
        else if (option == "--seed")
            seed = std::strtoull(value, nullptr, 10);
        else if (option == "--count")
            count = std::atol(value);
    }
    // The seed may be left out and is then 1. A count that is not a number reads as 0 and ends
    // here as well.
    if (input.empty() || folder.empty() || count <= 0) {
        std::fprintf(stderr, "usage: %s --input FILE --folder DIR --seed N --count C\n", argv[0]);
        return 2;
    }
    // Binary, so that the bytes mutated are those on disk, line ends included.
    std::ifstream in(input, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened and one that is empty are both refused, so mutate() starts from
    // a text with something in it.
    if (!in || text.str().empty()) {
        std::fprintf(stderr, "recording_mutator: cannot read %s\n", input.c_str());
        return 1;
    }
    std::ofstream list(folder + "/mutations.txt");
    for (long index = 0; index < count; ++index) {
        char name[32];
        // Five digits at least, more when the index needs them; even a 19-digit index fits, with
        // 31 characters counting the final zero.
        std::snprintf(name, sizeof name, "mutant-%05ld.txt", index);
        std::string said;
        // Every mutant starts from the untouched recording and not from the mutant before it.
        const std::string mutant = mutate(text.str(), seed, std::uint64_t(index), said);
        std::ofstream out(folder + "/" + name, std::ios::binary);
        out << mutant;
        list << name << ": " << said << "\n";
        // Neither stream creates the folder, so a missing one shows up here at the first mutant.
        if (!out || !list) {
            std::fprintf(stderr, "recording_mutator: cannot write into %s\n", folder.c_str());
            return 1;
        }
    }
    return 0;
}
