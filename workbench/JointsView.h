// What the workbench's Joints section shows of the active figure, in degrees: per joint each axis
// with its range, its angle, the sliders' target and whether its motor drives it, its limits lock
// it or it is free (as the servo inspector says it), and the joint's motor force.
#pragma once

#include "rig/RigTypes.h"

struct JointAxisView {
    enum State { Driven, Locked, Free };
    bool moves = false;  // its range lets it move: the section shows no other axis
    float lowest = 0, highest = 0;
    float angle = 0;   // as the joint stands
    float target = 0;  // in the sliders' pose
    State state = Locked;
};

struct JointView {
    JointAxisView axes[3];  // X, Y, Z
    float force = 0;        // in the sliders' pose, as an animation's force
};

struct JointsView {
    bool figure = false;  // there is an active figure
    int posedJoint = -1;  // the joint whose target or force changed last, or -1
    JointView joints[JointCount];
};
