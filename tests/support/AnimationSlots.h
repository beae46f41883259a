#pragma once

// The six built-in slots (animation/Animation.h) filled from an animation file, so that what
// plays the slots (the behaviour tables, the figures' states) plays the file's animations.

#include <string>

#include "animation/AnimationSet.h"

class Animation;

// The six slots' animations, to put back.
struct SlotAnimations {
    Animation* slots[6] = {};
};

SlotAnimations slotAnimations();
void restoreSlots(const SlotAnimations& saved);

// Puts the animations of `set` named SitDown, StandUp, Jump, Gym, Walk and ClimbStairs into
// their slots (the built-in ones first built); false, with the slots left as they were and the
// missing name in `error`, when the set lacks one.
bool fillSlots(const AnimationSet& set, std::string& error);

// Reads the animation file at `path` and fills the slots with it; false with the reason in
// `error`.
bool fillSlotsFromFile(const std::string& path, std::string& error);
