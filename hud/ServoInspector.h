// The servo inspector's text: what the active figure's joints are doing, made from the overlays'
// snapshot of the stage, without GL.
#pragma once

#include <string>
#include <vector>

#include "hud/HudSnapshot.h"
#include "rig/RigTypes.h"

// The joint's short name ("L knee").
const char* servoJointName(JointIndex joint);

// The first line names the axes the current keyframe waits for, each joint's together ("waits
// for L knee X23 deg (stairs), waist X31 Y27 deg (ground)"), with what their limbs touch: "the
// mouse" (held by the grab), "ground", "stairs", "bench", "figure k" (another figure of the
// roster) or "a box"; or it says that none waits; then one line
// per joint with each axis that its range lets move: angle, and "A>T v V f F" while the motor
// drives it toward target T with velocity V and force F, "lock" when both limits hold it on its
// angle, "free" when its motor is off with room between its limits. Angles in degrees. No figure:
// one line saying so.
std::vector<std::string> servoInspectorLines(const HudSnapshot& snapshot);

// The smallest page: its heading, and "waits for" with the first joint it names.
constexpr int kInspectorMinRows = 3;
constexpr int kInspectorMinColumns = 20;

// The same text as pages of at most `rows` lines of at most `columns` characters: each opens
// with "servo inspector, page k of n (F9: next)" ("... (F9: hide)" on the last); the first line
// is wrapped after its items (a joint with its axes), a joint's line after an axis, and further
// lines are indented. At least the smallest page is assumed.
std::vector<std::vector<std::string>> servoInspectorPages(const HudSnapshot& snapshot, int columns,
                                                          int rows);
