#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/InputEvent.h"

// One line of a recording after its header.
struct RecordLine {
    enum class Type {
        Input,  // an input callback (`event`)
        Step,   // a frame that steps the world: the clock's microseconds before the clamp
        Draw,   // a frame drawn without a step (while paused, or for GLUT's redisplay)
        Check,  // the world's checksum as the frame `frame` begins
        Close,  // the window was closed (recorded, not played again)
        End,    // the session ended: the world's checksum after `frame` steps
    };
    Type type = Type::Input;
    long long frame = 0;         // the steps taken before this line
    InputEvent event;            // Input
    std::uint32_t micros = 0;    // Step
    std::uint64_t checksum = 0;  // Check, End
};

// A whole recording, read back.
struct Recording {
    std::string file;
    std::vector<RecordLine> lines;
    std::vector<int> lineNumbers;  // the file's line of each entry of `lines`
    // The window's size at the first reshape (the size the window had), or 0 when none.
    int windowWidth = 0;
    int windowHeight = 0;
    // Set when the file ends inside a line: that line's number (it is not played).
    int cutOffLine = 0;
    long long steps() const;
    // Whether the recording ends with its end record; one without it was cut off.
    bool complete() const;
    // The file's last whole line (3 when it holds the header alone).
    int lastLine() const;
};

// The recorded frames between two checksums.
constexpr int kChecksumEveryFrames = 60;
