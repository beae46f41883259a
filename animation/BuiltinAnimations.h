#pragma once

// Creates the six built-in animations in their global slots (Animation.h) on its first call;
// later calls do nothing. Every figure calls it as it is built, so the slots are filled by the
// first figure, before any key can start an animation.
void buildAnimations();
