// The six built-in animations' slots and the appending of keyframes.

#include "animation/Animation.h"

Animation* SitDown = nullptr;
Animation* StandUp = nullptr;
Animation* Jump = nullptr;
Animation* Gym = nullptr;
Animation* Walk = nullptr;
Animation* ClimbStairs = nullptr;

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
