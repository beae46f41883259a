// What the overlays show, read once a frame into plain values: the status line and the servo
// inspector make their text from this alone. The stage fills it (scene/HudSnapshotFill.h), the
// overlays add what they measure themselves (Overlays::fillSnapshot).
#pragma once

#include <string>
#include <vector>

#include "app/DumpOutcome.h"
#include "rig/RigTypes.h"

// What the bodies beyond a waiting joint touch.
struct LimbTouch {
    enum Kind { Mouse, Ground, Stairs, Bench, Figure, Box };
    Kind kind = Ground;
    int figure = 0;  // Figure: the other figure's number, counted from 1

    bool operator==(const LimbTouch& other) const {
        return kind == other.kind && figure == other.figure;
    }
};

// One axis that the active figure's keyframe still waits for.
struct WaitingServo {
    JointIndex joint = PelvisSpine;
    int axis = 0;           // 0 X, 1 Y, 2 Z
    float degreesToGo = 0;  // from the axis's angle to the end of its span, as the player sees it
    std::vector<LimbTouch> touches;  // each once: the grab first, then in the order of contact
};

// One angular axis of a joint, as its motor and limits leave it.
struct ServoAxis {
    bool moves = false;   // its range lets it move; the inspector shows no other axis
    float angle = 0;      // radians
    bool driven = false;  // its motor is on
    float target = 0;     // radians: the end of its span that the motor drives it toward
    float velocity = 0;   // the motor's velocity, rad/s
    float force = 0;      // the motor's largest force
    bool locked = false;  // both limits stand on one angle
};

// The last step of 's' while paused.
struct SingleStep {
    bool taken = false;  // since the pause
    int steps = 0;
    double micros = 0;
};

struct HudSnapshot {
    // Filled by the stage (fillHudSnapshot).
    bool paused = false;  // 'i'
    float shotSpeed = 0;
    int figureCount = 0;
    int activeFigure = 0;   // counted from 1; 0: no figure
    std::string animation;  // what the active figure plays; empty: nothing
    int keyframe = 0;       // counted from 1
    int keyframeCount = 0;
    int keyframeSubsteps = 0;              // substeps that the keyframe has waited so far
    std::vector<WaitingServo> waiting;     // in the keyframe's order
    ServoAxis joints[JointCount][3] = {};  // by joint, then X, Y, Z
    DumpOutcome lastDump;
    std::string playback;  // where a replay in a window is; empty: no replay

    // Filled by the overlays (Overlays::fillSnapshot).
    std::string slowMotion = "1";  // the factor: "1", "1/2", "1/4", "1/8"
    double worldSpeed = 0, frameMilliseconds = 0, framesPerSecond = 0;  // the frame meter's
    SingleStep singleStep;
    // When the last dump's outcome was first seen, on the overlays' clock; -1 before any.
    double dumpShownSince = -1;
    // The overlays' last notice (the animation file's reload, a key whose animation the file
    // lacks) and when it was given, on the overlays' clock; -1 before any.
    std::string notice;
    double noticeSince = -1;
};
