// Animation records compared field by field, bit for bit.
#pragma once

#include <string>

class Animation;
struct AnimationSet;

// Where `actual` first differs from `expected` ("keyframe 2 target 0 axis 1: 0.5 for 0.25"), or
// "" when every field has the same bits: the loop flag, each keyframe's duration and targets, each
// target's joint, angles and force.
std::string animationDifference(const Animation& expected, const Animation& actual);
// The same for two sets, their names and order too.
std::string setDifference(const AnimationSet& expected, const AnimationSet& actual);
