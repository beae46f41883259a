#pragma once

// Creates the six built-in animations in their global slots (Animation.h). Called once, by the
// construction of the first figure.
void buildAnimations();
