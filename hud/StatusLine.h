// The status line's text, made from the overlays' snapshot of the stage, without GL.
#pragma once

#include <string>
#include <vector>

#include "hud/HudSnapshot.h"

// Two lines, a third while a replay plays in the window, one for 3 s after '=', and the
// overlays' notice for 5 s after it was given:
//   "running  slow 1    shot 40  world 1.00  16.7 ms 60 fps"
//   "figure 1 of 3: walk, keyframe 2 of 6, 37 substeps in it"
//   "replay frame 120 of 5000  speed 1/4, paused"
//   "dump written to testFile.bullet" or "dump not written: <why>"
//   "anims.toml:12:9: expected a positive duration in seconds, found the number 0"
// The world's speed is the world time that the frames of the last second fed it over their real
// time (three decimals below 0.2: "world 0.125" at 1/8), with the frames' mean length and rate;
// "slow 1/2" at half speed. Paused: "paused   slow 1    shot 40  world 0", and after 's' what
// its step took, "s: step 0.42 ms", or "s: no step" when slow motion left it short of a step.
// A figure that plays nothing shows "idle". `wallMicros` is the overlays' clock
// (Overlays::nowMicros).
std::vector<std::string> statusLines(const HudSnapshot& snapshot, double wallMicros);
