// The TOML reader (toml11) checks the syntax; the tables are walked here, since it knows nothing
// of their keys: every key, type and value is checked, and every problem found is said at the
// place of its value.

#include "animfiles/AnimationFile.h"

#include <toml.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <tuple>

#include "animation/Animation.h"
#include "animation/AnimationText.h"
#include "ragdoll/RigTables.h"
#include "rig/Degrees.h"
#include "rig/JointNames.h"
#include "session/PrintableText.h"
#include "session/RecordingFormat.h"

namespace {

// One message and its place, kept apart from the file name so that the list can be sorted by line
// and column before located turns it into text.
struct Problem {
    unsigned line = 1;
    unsigned column = 1;
    std::string text;
};

// The value's text as the file writes it (numbers, for the messages and for reading floats
// exactly); empty when it spans lines.
std::string sourceText(const toml::value& value) {
    // Columns count from 1. In "force = 500" the number has column 9 and a region of 3, so the
    // text is substr(8, 3). The check below keeps a region that runs past its line from being cut
    // short and taken for the whole value.
    const toml::source_location where = value.location();
    const std::string& line = where.line_str();
    if (where.column() < 1 || where.column() - 1 + where.region() > line.size())
        return {};
    return line.substr(where.column() - 1, where.region());
}

// Strings from the file enter a message only by way of printableText, since they can hold any
// bytes.
std::string quoted(const std::string& bytes) {
    return "\"" + printableText(bytes) + "\"";
}

// What a message says it found.
std::string found(const toml::value& value) {
    switch (value.type()) {
        case toml::value_t::string:
            return "the string " + quoted(value.as_string().str);
        case toml::value_t::boolean:
            return value.as_boolean() ? "true" : "false";
        case toml::value_t::integer:
        case toml::value_t::floating: {
            // The file's own spelling is preferred, so that 1_000 is shown as it was typed;
            // toml::format writes the number anew only where no source text could be cut out.
            const std::string text = sourceText(value);
            return "the number " + printableText(text.empty() ? toml::format(value) : text);
        }
        case toml::value_t::array:
            return "an array of " + std::to_string(value.as_array().size());
        case toml::value_t::table:
            return "a table";
        // What remains of TOML's value types are its dates and times, which no key of this format
        // takes.
        default:
            return "a date or time";
    }
}

// The checks shared by the readers of targets, keyframes and animations. A failed check adds a
// Problem and lets the walk go on, so that one reading reports as many mistakes as it can. The two
// lists belong to the caller and must outlive the walker.
class Walker {
public:
    explicit Walker(std::vector<Problem>& errors, std::vector<Problem>& warnings)
        : errors(errors), warnings(warnings) {}

    // Gives messages one form, such as "expected a positive duration in seconds, found the number
    // 0". Any error makes readAnimationText return an empty set.
    void error(const toml::value& at, const std::string& expected, const std::string& what) {
        add(errors, at, "expected " + expected + ", found " + what);
    }

    // Unlike an error, a warning does not keep the animations from being returned.
    void warning(const toml::value& at, const std::string& text) {
        add(warnings, at, "warning: " + text);
    }

    // Says every key of `table` that is not one of `known`.
    void checkKeys(const toml::value& table, const std::vector<const char*>& known,
                   const char* where) {
        for (const auto& entry : table.as_table()) {
            const std::string& key = entry.first;
            const toml::value& value = entry.second;
            if (std::find_if(known.begin(), known.end(),
                             [&](const char* name) { return key == name; }) != known.end())
                continue;
            // The known keys are joined for the message: one stands alone, two give "duration or
            // targets", three give "joint, angles or force".
            std::string names;
            for (size_t i = 0; i < known.size(); ++i)
                names += std::string(i == 0                  ? ""
                                     : i + 1 == known.size() ? " or "
                                                             : ", ") +
                         known[i];
            error(value, std::string("the key ") + names + " " + where, "the key " + quoted(key));
        }
    }

    // The value of `key` in `table`, or null (said as an error when `required`).
    const toml::value* member(const toml::value& table, const char* key, const char* what,
                              bool required) {
        const auto& entries = table.as_table();
        const auto entry = entries.find(key);
        if (entry != entries.end())
            return &entry->second;
        // An absent key has no place of its own, so the error points at the table that lacks it.
        // Callers pass an empty `what` for optional keys, as it is used only here.
        if (required)
            error(table, std::string(what) + " (the key " + key + ")", "none");
        return nullptr;
    }

    // A finite number, integer or not, as a double.
    bool number(const toml::value& value, const std::string& expected, double& out) {
        if (value.is_integer())
            out = double(value.as_integer());
        else if (value.is_floating())
            out = value.as_floating();
        else {
            error(value, expected, found(value));
            return false;
        }
        // TOML allows inf and nan as numbers; they are refused here, so callers can compare and
        // convert the result without testing for them.
        if (!std::isfinite(out)) {
            error(value, expected, found(value));
            return false;
        }
        return true;
    }

    // A positive number as the float nearest to the file's decimal.
    bool positiveFloat(const toml::value& value, const std::string& expected, float& out) {
        double read = 0;
        if (!number(value, expected, read))
            return false;
        // Going through double rounds twice and can miss the nearest float, so the file's text is
        // read again directly as a float. Where floatFromText refuses the spelling, as for 1_000,
        // it leaves `nearest` alone and the converted double stands.
        float nearest = float(read);
        floatFromText(sourceText(value), nearest);
        // Both forms are tested, because a positive finite double can still become zero or
        // infinity as a float: 1e-50 and 1e39 are refused here.
        if (!(read > 0) || !std::isfinite(nearest) || !(nearest > 0)) {
            error(value, expected, found(value));
            return false;
        }
        out = nearest;
        return true;
    }

private:
    static void add(std::vector<Problem>& into, const toml::value& at, std::string text) {
        const toml::source_location where = at.location();
        into.push_back({where.line(), where.column(), std::move(text)});
    }

    std::vector<Problem>& errors;
    std::vector<Problem>& warnings;
};

// The range that the figure gives `joint`'s `axis` holds `radians`, or the axis is free.
bool withinRange(int joint, int axis, float radians) {
    // These are the limits that the warning quotes. A lower limit above the upper marks a free
    // axis, for which the player switches the motor off, so there is no range to leave.
    const float lower = kJointRows[joint].lower[axis];
    const float upper = kJointRows[joint].upper[axis];
    return lower > upper || (radians >= lower && radians <= upper);
}

// For messages only, as it rounds: 0.2 radians are 114.59 tenths, rounded to 115 and shown as
// 11.5. Text that must read back to the same float comes from degreesText.
std::string degreesOf(float radians) {
    // To a tenth of a degree; a held axis's few millionths of a degree read as 0.
    const double tenths = std::round(double(radians) * 1800.0 / 3.14159265358979323846);
    char text[32];
    // Adding 0.0 turns a negative zero into a plain one, which would otherwise be printed as "-0".
    std::snprintf(text, sizeof text, "%g", tenths / 10 + 0.0);
    return text;
}

// Fills `target` as far as it can and returns whether all of it was good. The joint is read before
// the angles because their range check needs it. On failure target.joint may still be valid, which
// lets readKeyframe look for duplicates; `jointValue` is then the place of that joint's name.
bool readTarget(Walker& walker, const toml::value& value, JointTarget& target,
                const toml::value*& jointValue) {
    if (!value.is_table()) {
        walker.error(value, "a target, a table of joint, angles and force", found(value));
        return false;
    }
    walker.checkKeys(value, {"joint", "angles", "force"}, "in a target");
    bool good = true;
    // A force of 0 is what the player takes as the joint's recorded default, so a target without
    // the force key needs no further handling.
    target = JointTarget(-1, btVector3(0, 0, 0), 0);
    jointValue = walker.member(value, "joint", "the target's joint", true);
    if (jointValue != nullptr) {
        // JointCount stands for "no such joint", both for a name that jointNamed does not know and
        // for a value that is not a string.
        const JointIndex joint =
            jointValue->is_string() ? jointNamed(jointValue->as_string().str.c_str()) : JointCount;
        if (joint == JointCount) {
            std::string names;
            for (int j = 0; j < JointCount; ++j)
                names += std::string(j == 0 ? "" : ", ") + kJointNames[j];
            walker.error(*jointValue, "a joint name (" + names + ")", found(*jointValue));
            good = false;
        }
        // Stored even when it is JointCount; the range check below and readKeyframe test the index
        // before they use it on a table.
        target.joint = joint;
    } else {
        good = false;
    }
    if (const toml::value* angles = walker.member(value, "angles", "the target's angles", true)) {
        const std::string expected = "three angles in degrees about X, Y and Z, [x, y, z]";
        if (!angles->is_array() || angles->as_array().size() != 3) {
            walker.error(*angles, expected, found(*angles));
            good = false;
        } else {
            for (int axis = 0; axis < 3; ++axis) {
                const toml::value& angle = angles->as_array()[size_t(axis)];
                double degrees = 0;
                if (!walker.number(angle, std::string("an angle in degrees about ") + "XYZ"[axis],
                                   degrees)) {
                    good = false;
                    // The other axes are still read, so that each bad angle gets its own message.
                    continue;
                }
                const float radians = radiansFromDegrees(degrees);
                target.angles[axis] = radians;
                // Only a warning, and the angle is kept as written: targetAngle clamps it into the
                // joint's range when the keyframe is applied.
                if (target.joint >= 0 && target.joint < JointCount &&
                    !withinRange(target.joint, axis, radians))
                    walker.warning(
                        angle, std::string(kJointNames[target.joint]) + " " + "XYZ"[axis] + " " +
                                   sourceText(angle) + " degrees is outside the joint's range, " +
                                   degreesOf(kJointRows[target.joint].lower[axis]) + " to " +
                                   degreesOf(kJointRows[target.joint].upper[axis]) +
                                   " degrees: the figure stops at the range's end");
            }
        }
    } else {
        good = false;
    }
    // The call stands before `&& good`, so that a bad force is reported even when the joint or the
    // angles have already failed.
    if (const toml::value* force = walker.member(value, "force", "", false))
        good = walker.positiveFloat(*force,
                                    "a positive motor force (leave force out for the joint's "
                                    "own default)",
                                    target.motorForce) &&
               good;
    return good;
}

// Reads the duration and the targets, and refuses a second target for the same joint. A keyframe
// that fails may be partly filled.
bool readKeyframe(Walker& walker, const toml::value& value, Keyframe& keyframe) {
    if (!value.is_table()) {
        walker.error(value, "a keyframe, a table of duration and targets", found(value));
        return false;
    }
    walker.checkKeys(value, {"duration", "targets"}, "in a keyframe");
    bool good = true;
    if (const toml::value* duration =
            walker.member(value, "duration", "the keyframe's duration in seconds", true))
        good =
            walker.positiveFloat(*duration, "a positive duration in seconds", keyframe.duration) &&
            good;
    else
        good = false;
    const toml::value* targets = walker.member(value, "targets", "", false);
    // Targets are optional. applyKeyframe reports a keyframe without any as reached at once, so
    // its duration causes no wait.
    if (targets == nullptr)
        return good;
    if (!targets->is_array()) {
        walker.error(*targets, "an array of targets", found(*targets));
        return false;
    }
    // For each joint, the place where this keyframe first names it, so that the message about a
    // second target can give that line.
    const toml::value* firstOf[JointCount] = {};
    for (const toml::value& item : targets->as_array()) {
        JointTarget target;
        const toml::value* joint = nullptr;
        const bool read = readTarget(walker, item, target, joint);
        good = read && good;
        // Without a known joint the target cannot be a duplicate, and its index must not be used
        // on firstOf.
        if (target.joint < 0 || target.joint >= JointCount)
            continue;
        if (firstOf[target.joint] != nullptr) {
            walker.error(*joint,
                         "one target for each joint in a keyframe (" +
                             std::string(kJointNames[target.joint]) + " has one at line " +
                             std::to_string(firstOf[target.joint]->location().line()) + ")",
                         "a second one");
            good = false;
            continue;
        }
        // Noted even when the target's angles or force were bad, so that a second target for the
        // joint is still reported.
        firstOf[target.joint] = joint;
        if (read)
            keyframe.targets.push_back(target);
    }
    return good;
}

// Fills `named.name` and `animation`, but leaves named.animation null until the whole file has
// proved good. `names` collects the names of the animations read so far and points into the parsed
// document, which must outlive it.
bool readAnimation(Walker& walker, const toml::value& value, AnimationEntry& named,
                   Animation& animation, std::vector<const toml::value*>& names) {
    if (!value.is_table()) {
        walker.error(value, "an animation, a table of name, loop and keyframe", found(value));
        return false;
    }
    walker.checkKeys(value, {"name", "loop", "keyframe"}, "in an animation");
    bool good = true;
    if (const toml::value* name = walker.member(value, "name", "the animation's name", true)) {
        if (!name->is_string() || name->as_string().str.empty()) {
            walker.error(*name, "the animation's name as a string", found(*name));
            // The walk goes on after a bad name, so that mistakes in the keyframes are reported in
            // the same reading.
            good = false;
        } else if (name->as_string().str.size() > size_t(recording_format::kLongestAnimationName)) {
            walker.error(*name,
                         "a name of at most " +
                             std::to_string(recording_format::kLongestAnimationName) + " bytes",
                         found(*name));
            good = false;
        } else {
            named.name = name->as_string().str;
            // Compared byte for byte, so names that differ only in case are different. The first
            // match ends the search, so a third use of a name also refers to the line of the
            // first.
            for (const toml::value* earlier : names)
                if (earlier->as_string().str == named.name) {
                    walker.error(*name,
                                 "a name that no other animation has (line " +
                                     std::to_string(earlier->location().line()) + " has it)",
                                 found(*name));
                    good = false;
                    break;
                }
            names.push_back(name);
        }
    } else {
        good = false;
    }
    if (const toml::value* loop = walker.member(value, "loop", "", false)) {
        if (loop->is_boolean())
            animation.loop = loop->as_boolean();
        else {
            walker.error(*loop, "loop = true or false", found(*loop));
            good = false;
        }
    }
    const toml::value* keyframes = walker.member(value, "keyframe", "", false);
    // A missing key and an empty array get the same message, placed at the animation or at the
    // array. The player would count an animation without keyframes as ended at once.
    if (keyframes == nullptr || (keyframes->is_array() && keyframes->as_array().empty())) {
        walker.error(keyframes == nullptr ? value : *keyframes,
                     "at least one keyframe ([[animation.keyframe]])", "none");
        return false;
    }
    if (!keyframes->is_array()) {
        walker.error(*keyframes, "keyframes as [[animation.keyframe]] tables", found(*keyframes));
        return false;
    }
    for (const toml::value& item : keyframes->as_array()) {
        Keyframe keyframe;
        good = readKeyframe(walker, item, keyframe) && good;
        // Added even when it was bad; the error it left makes readAnimationText drop the whole
        // animation.
        animation.keyframes.push_back(keyframe);
    }
    return good;
}

std::string located(const std::string& file, const Problem& problem) {
    return file + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": " +
           problem.text;
}

void sortByPlace(std::vector<Problem>& problems) {
    // The walk reports a table's unknown keys before it looks at the known ones, so problems are
    // not found in file order. A stable sort keeps the order of those at one place, such as two
    // keys missing from the same table.
    std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) {
        return std::tie(a.line, a.column) < std::tie(b.line, b.column);
    });
}

// A TOML basic string.
std::string tomlString(const std::string& bytes) {
    std::string text = "\"";
    for (const char c : bytes) {
        // Made unsigned because char can be signed: bytes from 0x80 up would then be negative,
        // pass for control characters and break UTF-8 names.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            text += escaped;
        } else {
            text += c;
        }
    }
    return text + "\"";
}

}  // namespace

// Parses the text, walks the tables and returns either the complete set or errors with no set.
// Warnings can come with both. `fileName` only labels the messages; nothing is opened here.
AnimationFileReading readAnimationText(const std::string& text, const std::string& fileName) {
    AnimationFileReading reading;
    const std::string shownName = printableText(fileName);
    toml::value root;
    try {
        std::istringstream in(text);
        // Errors of syntax end the reading at once, for without a parsed document there are no
        // tables to walk.
        root = toml::parse(in, fileName);
    } catch (const toml::syntax_error& failure) {
        // Only the first line of the library's message is kept, so that each problem stays on one
        // line. Without a newline find returns npos, and substr then takes it whole.
        const std::string message = failure.what();
        reading.errors.push_back(shownName + ":" + std::to_string(failure.location().line()) +
                                 ": " + printableText(message.substr(0, message.find('\n'))));
        return reading;
    } catch (const std::exception& failure) {
        const std::string message = failure.what();
        reading.errors.push_back(shownName +
                                 ":1: " + printableText(message.substr(0, message.find('\n'))));
        return reading;
    }

    std::vector<Problem> errors;
    std::vector<Problem> warnings;
    Walker walker(errors, warnings);
    walker.checkKeys(root, {"animation"}, "at the top ([[animation]])");
    // `made` and `named` run in parallel: entry i of one belongs to entry i of the other. The
    // unique pointers free all the animations when an error means that none is returned.
    std::vector<std::unique_ptr<Animation>> made;
    std::vector<AnimationEntry> named;
    const toml::value* animations = walker.member(root, "animation", "", false);
    // A single [animation] table is refused too: the double brackets are what make TOML read an
    // array of tables.
    if (animations == nullptr || !animations->is_array() || animations->as_array().empty()) {
        walker.error(animations == nullptr ? root : *animations,
                     "animations as [[animation]] tables",
                     animations == nullptr ? "none" : found(*animations));
    } else {
        std::vector<const toml::value*> names;
        for (const toml::value& item : animations->as_array()) {
            made.push_back(std::make_unique<Animation>());
            named.emplace_back();
            // The result is not needed, since each failed check has also added to `errors`, which
            // decides below.
            readAnimation(walker, item, named.back(), *made.back(), names);
        }
    }
    sortByPlace(errors);
    sortByPlace(warnings);
    for (const Problem& problem : errors)
        reading.errors.push_back(located(shownName, problem));
    for (const Problem& problem : warnings)
        reading.warnings.push_back(located(shownName, problem));
    // All or nothing: one bad animation keeps the good ones from being returned as well.
    if (!reading.errors.empty())
        return reading;
    for (size_t i = 0; i < made.size(); ++i) {
        // Ownership ends here. The set holds plain pointers, and its animations live until the
        // program ends.
        named[i].animation = made[i].release();
        reading.set.animations.push_back(named[i]);
    }
    return reading;
}

// Reads the whole file into `text`, or returns false with a message in `error`. The limit on the
// size keeps the memory used bounded. A file of exactly kLargestAnimationFile bytes is still
// taken.
bool readFileBytes(const std::string& path, std::string& text, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = printableText(path) + ": cannot read it: " + std::strerror(errno);
        return false;
    }
    // Up to one byte past the largest file taken, so that a stream or a huge file is refused
    // after a bounded read.
    text.clear();
    char chunk[65536];
    // The last read is usually short and sets the stream's fail state although it delivered bytes.
    // Testing gcount instead of the stream keeps them; the next read delivers none and ends the
    // loop.
    while (text.size() <= size_t(kLargestAnimationFile) &&
           file.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, size_t(file.gcount()));
    // Reaching the end of the file sets the eof and fail bits but not this one, so only a real
    // read error is reported.
    if (file.bad()) {
        error = printableText(path) + ": cannot read it: " + std::strerror(errno);
        return false;
    }
    if (text.size() > size_t(kLargestAnimationFile)) {
        text.clear();
        error = printableText(path) + ": larger than " +
                std::to_string(kLargestAnimationFile >> 20) +
                " MiB, which no animation file needs: not read";
        return false;
    }
    return true;
}

// A file that cannot be read gives the same kind of result as one with bad contents, so callers
// have one list of errors to look at.
AnimationFileReading readAnimationFile(const std::string& path) {
    std::string text;
    std::string error;
    if (!readFileBytes(path, text, error)) {
        AnimationFileReading reading;
        reading.errors.push_back(error);
        return reading;
    }
    return readAnimationText(text, path);
}

// Writes the format that readAnimationText reads, with numbers that come back as the same floats.
// The right hip in SitDown gets "angles = [-90, 0, 0], force = 10". Each animation pointer must
// not be null, each joint must be a valid index and each angle finite, as degreesText gives
// nothing for other values.
std::string animationFileText(const AnimationSet& set) {
    std::string text =
        "# joint6dof animations. Angles in degrees about the joint frame's X, Y and Z axes,\n"
        "# durations in seconds; a target without a force uses the joint's own default.\n";
    for (const AnimationEntry& named : set.animations) {
        const Animation& animation = *named.animation;
        text += "\n[[animation]]\nname = " + tomlString(named.name) +
                "\nloop = " + (animation.loop ? "true" : "false") + "\n";
        for (int k = 0; k < animation.keyframes.size(); ++k) {
            const Keyframe& keyframe = animation.keyframes[k];
            text += "\n[[animation.keyframe]]\nduration = " + floatText(keyframe.duration) +
                    "\ntargets = [\n";
            for (int t = 0; t < keyframe.targets.size(); ++t) {
                const JointTarget& target = keyframe.targets[t];
                text += std::string("  { joint = \"") + kJointNames[target.joint] +
                        "\", angles = [" + degreesText(target.angles[0]) + ", " +
                        degreesText(target.angles[1]) + ", " + degreesText(target.angles[2]) + "]";
                // A force of 0 or less means the joint's default and is left out, because the
                // reader accepts only positive forces.
                if (target.motorForce > 0)
                    text += ", force = " + floatText(target.motorForce);
                // TOML allows a comma after an array's last element, so the last target needs no
                // special case.
                text += " },\n";
            }
            text += "]\n";
        }
    }
    return text;
}

// The text is complete before the file is opened, because "wb" empties an existing file at once. A
// failure later on can leave the file incomplete.
bool writeAnimationFile(const std::string& path, const AnimationSet& set, std::string& error) {
    const std::string text = animationFileText(set);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = printableText(path) + ": cannot write it: " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Saved before fclose, which can change errno.
    const int writeErrno = errno;
    // Closing is part of the writing: fwrite may only have filled a buffer, and a full disk can
    // show first when fclose flushes it. The file is closed even after a failed write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = printableText(path) +
                ": cannot write it: " + std::strerror(written ? errno : writeErrno);
        return false;
    }
    return true;
}
