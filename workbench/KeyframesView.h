// What the workbench's Keyframes section shows: the keyframes kept so far, the one selected (or
// the next to keep) and its duration and force.
#pragma once

#include <string>
#include <vector>

struct KeyframesView {
    struct Kept {
        float duration = 0;
        float force = 0;  // 0: each joint's own default
    };
    std::string name;  // the edited animation's name in a saved file
    int selected = 0;  // a kept keyframe, from 1; 0: the next one kept
    float duration = 0;
    float force = 0;
    std::vector<Kept> kept;
};
