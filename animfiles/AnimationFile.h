// Animation files: the animation records in TOML, as a person reads and edits them.
//
//   [[animation]]
//   name = "Walk"
//   loop = true
//
//   [[animation.keyframe]]
//   duration = 0.1
//   targets = [
//     { joint = "RightHip", angles = [-40, 0, 0], force = 500000 },
//     { joint = "RightKnee", angles = [40, 0, 0] },
//   ]
//
// Angles are degrees about the joint frame's X, Y and Z axes, durations seconds; a target without
// a force uses the joint's own default. docs/animations.md has every key and rule.
#pragma once

#include <string>
#include <vector>

#include "animation/AnimationSet.h"

struct AnimationFileReading {
    // The animations read, made only when there is no error.
    AnimationSet set;
    // Each a whole line: "FILE:LINE:COLUMN: expected ..., found ...", in the file's order; for
    // bad syntax "FILE:LINE: " and the TOML reader's message.
    std::vector<std::string> errors;
    // Angles outside their joint's range: "FILE:LINE:COLUMN: warning: ...".
    std::vector<std::string> warnings;

    bool ok() const { return errors.empty(); }
};

// Reads the animations from the TOML text `text` of the file `fileName` (the name the messages
// give it).
AnimationFileReading readAnimationText(const std::string& text, const std::string& fileName);

// The largest animation file read; the six built-in animations take about 9 KiB.
constexpr long long kLargestAnimationFile = 1ll << 24;

// Reads the file at `path`: one that cannot be read, or one larger than kLargestAnimationFile (a
// stream such as /dev/zero too), is one error, "FILE: cannot read it: ..." or "FILE: larger than
// 16 MiB, ...".
AnimationFileReading readAnimationFile(const std::string& path);

// The file's bytes into `text`; false with the reason in `error`.
bool readFileBytes(const std::string& path, std::string& text, std::string& error);

// `set` as the text of an animation file, in a fixed order and layout: the animations, keyframes
// and targets in their order, each number as the shortest decimal that reads back to the same
// float (animation/AnimationText.h). Reading the text gives records equal to `set`'s.
std::string animationFileText(const AnimationSet& set);

// Writes animationFileText(set) to `path`; false with the reason in `error`.
bool writeAnimationFile(const std::string& path, const AnimationSet& set, std::string& error);
