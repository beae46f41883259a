#pragma once

#include <optional>
#include <string>

#include "animfiles/AnimationFile.h"

// Watches an animation file for changes, without a timer or a thread: the program asks at its
// drawn frames, and the file is looked at no more than once a second. A look reads the file's
// bytes (a file of animations is a few kilobytes) and compares them with those last read, so no
// change escapes a clock's granularity or an editor's rename; a file that has gone or cannot be
// read counts as a change that does not read, said once until it reads again.
class AnimationFileWatch {
public:
    // `text` is what the file held when its animations were read.
    AnimationFileWatch(std::string path, std::string text);

    // At a drawn frame, `nowMicros` on a steady clock (one behind the last look is taken as a new
    // clock, and the file is looked at). The reading of the file when it has changed since the
    // last look (with its errors when it does not read cleanly), else nothing.
    std::optional<AnimationFileReading> check(double nowMicros);

    const std::string& path() const { return file; }

    // The least time between two looks at the file.
    static constexpr double kIntervalMicros = 1e6;

private:
    std::string file;
    std::string lastText;
    bool lastReadable = true;
    double lastLook = -1;
};
