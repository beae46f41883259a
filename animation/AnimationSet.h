// Animations by name: the set that the keys choose from.
#pragma once

#include <string>
#include <vector>

class Animation;

struct AnimationEntry {
    std::string name;
    const Animation* animation = nullptr;
};

// Named animations in the order their file lists them. A set, and every animation in it, lives
// until the program ends: a figure may still be playing an animation of a set replaced since.
struct AnimationSet {
    std::vector<AnimationEntry> animations;

    // The animation named `name`, or null.
    const Animation* find(const std::string& name) const;
};

// The six built-in animations under their names, in the order of the keys F1 to F6: SitDown,
// StandUp, Jump, Gym, Walk, ClimbStairs. Builds them first (buildAnimations).
AnimationSet builtinAnimationSet();
