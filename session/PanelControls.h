// The workbench panel's controls as a recording names them: each change the panel makes reaches
// the world as one input event of kind Button (a control that acts once) or Setting (a control
// that takes a value), so that a replay makes the same change at the same place.
#pragma once

#include <string>

#include "rig/RigTypes.h"

namespace panel_control {

enum Id {
    // Buttons.
    PreviousFigure,
    NextFigure,
    Spawn,
    Reset,
    Pause,
    Step,
    Slower,      // slow motion's next factor, as F10
    Shadows,     // on / off, as 'g'
    TargetPose,  // the active figure's target pose drawn over the scene, on / off
    // Settings.
    Play,        // the animation of that place (from 1) in the set in use
    Gravity,     // the world's gravity along y
    Iterations,  // the solver's iterations
    // The Keyframes section: buttons, then settings.
    Keep,      // the active figure's pose kept as the edited animation's next keyframe
    PlayKept,  // the edited animation played on the active figure
    Save,      // the animations in use and the edited one written to an animation file
    DropLast,  // the edited animation's last keyframe dropped
    Select,    // the kept keyframe (from 1) that duration and force set; 0: the next one kept
    Duration,  // the selected keyframe's duration, seconds
    Force,     // its motor force (0: each joint's own default)
    Substeps,  // the most fixed substeps a frame feeds the world, 1..4
    Plot,      // the joint axis plotted: joint * 3 + axis (0 X, 1 Y, 2 Z)
    kCount
};

struct Control {
    const char* name;  // the record's NAME field
    bool setting;      // a Setting (with a value) or a Button
    // A setting's values: low..high, whole numbers only when `whole`.
    double low, high;
    bool whole;
};

// The controls of the active figure's joints, numbered after those above: "hold pose" (a button,
// `holdpose`), then a setting for each axis of each joint, its target in degrees
// (`target.RightHip.x`: the joint's name as rig/JointNames.h has it, then x, y or z), then one for
// each joint's motor force, as an animation's FORCE (`force.RightHip`).
constexpr int kHoldPose = kCount;
constexpr int kFirstTarget = kHoldPose + 1;
constexpr int kFirstForce = kFirstTarget + 3 * JointCount;
// Every control, those above and the joints'.
constexpr int kAllCount = kFirstForce + JointCount;
constexpr int targetControl(int joint, int axis) {
    return kFirstTarget + 3 * joint + axis;
}
constexpr int forceControl(int joint) {
    return kFirstForce + joint;
}
// The joint that a target or force control names, and the target's axis; -1 for any other.
int jointOf(int id);
int axisOf(int id);

// Control `id` of 0..kAllCount-1.
const Control& control(int id);
// The control named `name`, or -1.
int find(const std::string& name);
// Whether `value` is one that setting `id` takes.
bool takes(int id, double value);
// The names of the buttons (`settings` false) or of the settings, as a refusal lists them.
std::string names(bool settings);

}  // namespace panel_control
