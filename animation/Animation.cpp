// The animation records: keyframes own independent copies of their targets.

#include "animation/Animation.h"

Animation* SitDown = nullptr;
Animation* StandUp = nullptr;
Animation* Jump = nullptr;
Animation* Gym = nullptr;
Animation* Walk = nullptr;
Animation* ClimbStairs = nullptr;

Keyframe::Keyframe(const Keyframe& other) : duration(other.duration) {
    targets.reserve(other.targets.size());
    for (int i = 0; i < other.targets.size(); ++i)
        targets.push_back(other.targets[i]);
}

Keyframe& Keyframe::operator=(const Keyframe& other) {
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

void appendKeyframes(Animation& into, const Animation* from) {
    if (from == nullptr)
        return;
    // Counted once, so that appending an animation to itself doubles it and ends.
    const int count = from->keyframes.size();
    const int total = into.keyframes.size() + count;
    if (into.keyframes.capacity() < total)
        into.keyframes.reserve(total);
    for (int i = 0; i < count; ++i) {
        const Keyframe copy(from->keyframes[i]);
        into.keyframes.push_back(copy);
    }
}
