// The servo inspector's text: what the active figure's joints are doing, built from the stage,
// the figure and its joints' motors, without GL.
#pragma once

#include <string>
#include <vector>

#include "rig/RigTypes.h"

class RagdollStage;
class RagDoll;

// One axis that the figure's current keyframe still waits for.
struct WaitingServo {
    JointIndex joint = PelvisSpine;
    int axis = 0;           // 0 X, 1 Y, 2 Z
    float degreesToGo = 0;  // from the axis's angle to the end of its span, as the player sees it
    std::vector<std::string> touches;  // what the bodies beyond the joint touch, each once
};

// The axes of the current keyframe whose motors are still on, in the keyframe's order; what
// their limbs touch: "the mouse" (held by the grab), "ground", "stairs", "bench", "figure k"
// (another figure of the roster, counted from 1) or "a box".
std::vector<WaitingServo> waitingServos(const RagdollStage& stage, const RagDoll& figure);

// The joint's short name ("L knee").
const char* servoJointName(JointIndex joint);

// The first line names the axes the current keyframe waits for, each joint's together ("waits
// for L knee X23 deg (stairs), waist X31 Y27 deg (ground)"), or says that none does; then one line
// per joint with each axis that its range lets move: angle, and "A>T v V f F" while the motor
// drives it toward target T with velocity V and force F, "lock" when both limits hold it on its
// angle, "free" when its motor is off with room between its limits. Angles in degrees. No figure:
// one line saying so.
std::vector<std::string> servoInspectorLines(const RagdollStage& stage);

// The smallest page: its heading, and "waits for" with the first joint it names.
constexpr int kInspectorMinRows = 3;
constexpr int kInspectorMinColumns = 20;

// The same text as pages of at most `rows` lines of at most `columns` characters: each opens
// with "servo inspector, page k of n (F9: next)" ("... (F9: hide)" on the last); the first line
// is wrapped after its items (a joint with its axes), a joint's line after an axis, and further
// lines are indented. At least the smallest page is assumed.
std::vector<std::vector<std::string>> servoInspectorPages(const RagdollStage& stage, int columns,
                                                          int rows);
