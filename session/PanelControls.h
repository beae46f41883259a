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
    Substeps,    // the most fixed substeps a frame feeds the world, 1..4
    Plot,        // the joint axis plotted: joint * 3 + axis (0 X, 1 Y, 2 Z)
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
