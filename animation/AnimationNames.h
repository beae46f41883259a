// The names that the overlays give the animations.
#pragma once

#include <string>

class Animation;

// "sit down", "stand up", "jump", "gym", "walk" or "climb stairs" for the six built-in
// animations; the name given with nameAnimation for any other that has one; "an animation" for
// the rest, "none" for null.
const char* animationName(const Animation* animation);

// The name that animationName gives `animation` from now on (an animation read from a file, by
// the file's name for it, as the overlays may show it). The animation must live until the
// program ends.
void nameAnimation(const Animation* animation, const std::string& name);
