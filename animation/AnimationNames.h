// The names that the overlays give the built-in animations.
#pragma once

class Animation;

// "sit down", "stand up", "jump", "gym", "walk" or "climb stairs" for the six built-in
// animations; "an animation" for any other, "none" for null.
const char* animationName(const Animation* animation);
