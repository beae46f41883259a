// The profiler overlay's lines of text, made from the profile tree without a window.
#pragma once

#include <string>
#include <vector>

class ProfileIterator;

// The profiler overlay's text for the iterator's current level: the title, the key hint, one
// line per child timer, the unaccounted time and a closing rule. `timeSinceResetMs` stands for
// the parent's time at the root; `frames` divides the children's times. Shares and per-frame
// times are 0 when there is nothing to divide by. Lines are cut at 127 characters.
std::vector<std::string> profileOverlayLines(ProfileIterator& level, double timeSinceResetMs,
                                             int frames);
// How many lines profileOverlayLines gives for the level, without making them.
int profileOverlayLineCount(ProfileIterator& level);
