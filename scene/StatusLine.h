// The status line's text, built from the stage, its figures and its overlays, without GL.
#pragma once

#include <string>
#include <vector>

class RagdollStage;

// Two lines, and a third for 3 s after '=':
//   "running  slow 1    shot 40  world 1.00  16.7 ms 60 fps"
//   "figure 1 of 3: walk, keyframe 2 of 6, 37 substeps in it"
//   "dump written to testFile.bullet" or "dump not written: <why>"
// The world's speed is its steps a second over the last second divided by 60; "paused" while
// the world is paused; "slow 1/2" at half speed. A figure that plays nothing shows "idle".
// `wallMicros` is the overlays' clock (Overlays::nowMicros).
std::vector<std::string> statusLines(const RagdollStage& stage, double wallMicros);
