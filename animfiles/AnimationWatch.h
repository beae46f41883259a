#pragma once

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>

#include "animfiles/AnimationFile.h"

// Watches an animation file for changes, without a timer or a thread: the program asks at its
// drawn frames, and the file is looked at no more than once a second. A change is a new
// modification time, size or file (an editor's rename) whose bytes differ from the bytes last
// read; a file that has gone or cannot be read counts as a change that does not read.
class AnimationFileWatch {
public:
    // `text` is what the file held when its animations were read.
    AnimationFileWatch(std::string path, std::string text);

    // At a drawn frame, `nowMicros` on a steady clock. The reading of the file when it has
    // changed since the last look (with its errors when it no longer reads), else nothing.
    std::optional<AnimationFileReading> check(double nowMicros);

    const std::string& path() const { return file; }

    // The least time between two looks at the file.
    static constexpr double kIntervalMicros = 1e6;

private:
    struct Stamp {
        bool present = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const Stamp& other) const;
    };
    Stamp stampNow() const;

    std::string file;
    std::string lastText;
    bool lastReadable = true;
    Stamp lastStamp;
    double lastLook = -1;
};
