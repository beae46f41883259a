#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "animation/AnimationSet.h"
#include "animation/JointTarget.h"
#include "session/InputEvent.h"

class Animation;

// One line of a recording after its header.
struct RecordLine {
    enum class Type {
        Input,  // an input callback (`event`)
        Step,   // a frame that steps the world: the clock's microseconds before the clamp
        Draw,   // a frame drawn without a step (while paused, or for GLUT's redisplay)
        Check,  // the world's checksum as the frame `frame` begins
        Close,  // the window was closed (recorded, not played again)
        End,    // the session ended: the world's checksum after `frame` steps
        // The animations that the keys start from here on, a set of them at a time: each
        // animation of the set, followed by its keyframes, each followed by its targets.
        Animation,
        Keyframe,
        Target,
        // A key that acts only live, at this place of the session (`name`: "save" or
        // "picture"): a replay passes it by.
        Mark,
    };
    Type type = Type::Input;
    long long frame = 0;         // the steps taken before this line
    InputEvent event;            // Input
    std::uint32_t micros = 0;    // Step
    std::uint64_t checksum = 0;  // Check, End
    // Animation: the `index`-th (from 1) of a set of `count`, its name, loop flag and number of
    // keyframes (`children`); the first of a set holds the set's place in Recording::sets.
    // Mark: its name (recording_format::kMarkNames).
    // Keyframe: its duration and number of targets (`children`). Target: `target`.
    int index = 0, count = 0, children = 0;
    std::string name;
    bool loop = false;
    float duration = 0;
    JointTarget target;
    int set = -1;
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
    // What the program line names when it is another build's (read with anyBuild): "joint6dof
    // 1.0.0 build 8c1f..."; empty for this build's.
    std::string otherBuild;
    // The recorded sets of animations, in the order of the recording, and the animations they
    // name (owned here; the replay hands the sets to the application).
    std::vector<AnimationSet> sets;
    std::vector<std::shared_ptr<Animation>> animations;
    long long steps() const;
    // Whether the recording ends with its end record; one without it was cut off.
    bool complete() const;
    // The file's last whole line (3 when it holds the header alone).
    int lastLine() const;
};

// The recorded frames between two checksums.
constexpr int kChecksumEveryFrames = 60;
