#pragma once

#include <LinearMath/btAlignedObjectArray.h>

#include "animation/Keyframe.h"

// A sequence of keyframes, played once or, with `loop`, over and over.
class Animation {
public:
    btAlignedObjectArray<Keyframe> keyframes;
    bool loop = false;
};

// Appends deep copies of all keyframes of `from` to `into`; a null `from` changes nothing.
void appendKeyframes(Animation& into, const Animation* from);

// The six built-in animations, filled once by buildAnimations when the first figure is built.
extern Animation* SitDown;
extern Animation* StandUp;
extern Animation* Jump;
extern Animation* Gym;
extern Animation* Walk;
extern Animation* ClimbStairs;
