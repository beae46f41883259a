// What the workbench's Keyframes section shows: the duration and force that the next kept
// keyframe takes, and the keyframes kept so far.
#pragma once

#include <string>
#include <vector>

struct KeyframesView {
    struct Kept {
        float duration = 0;
        float force = 0;  // 0: each joint's own default
    };
    std::string name;  // the edited animation's name in a saved file
    float duration = 0;
    float force = 0;
    std::vector<Kept> kept;
    int most = 0;  // the most keyframes kept
};
