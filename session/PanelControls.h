// The workbench panel's controls as a recording names them: each change the panel makes reaches
// the world as one input event of kind Button (a control that acts once) or Setting (a control
// that takes a value), so that a replay makes the same change at the same place.
#pragma once

#include <string>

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
    kCount
};

struct Control {
    const char* name;  // the record's NAME field
    bool setting;      // a Setting (with a value) or a Button
    // A setting's values: low..high, whole numbers only when `whole`.
    double low, high;
    bool whole;
};

const Control& control(int id);
// The control named `name`, or -1.
int find(const std::string& name);
// Whether `value` is one that setting `id` takes.
bool takes(int id, double value);

}  // namespace panel_control
