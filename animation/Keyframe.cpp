// Keyframes own independent copies of their targets.

#include "animation/Keyframe.h"

Keyframe::Keyframe(const Keyframe& other) : duration(other.duration) {
    // Reserved first so that the loop appends without moving targets already copied.
    targets.reserve(other.targets.size());
    for (int i = 0; i < other.targets.size(); ++i)
        targets.push_back(other.targets[i]);
}

Keyframe& Keyframe::operator=(const Keyframe& other) {
    // Without this test, assigning a keyframe to itself would clear its targets before copying
    // them.
    if (this == &other)
        return *this;
    duration = other.duration;
    targets.clear();
    targets.reserve(other.targets.size());
    for (int i = 0; i < other.targets.size(); ++i)
        targets.push_back(other.targets[i]);
    return *this;
}

Keyframe::~Keyframe() {
    targets.clear();
}
