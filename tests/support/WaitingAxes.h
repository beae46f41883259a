#pragma once

// Which axes of a figure's current keyframe are still travelling, how far each is from its
// target, and what the bodies beyond each such joint touch.

#include <string>
#include <vector>

#include "ragdoll/RagDoll.h"
#include "rig/JointNames.h"
#include "tests/support/SceneFixture.h"

// What a limb can rest on or be held by.
enum class Touch { Ground, Stairs, Bench, OtherFigure, Box, OwnBody };

struct WaitingAxis {
    JointIndex joint = PelvisSpine;
    int axis = 0;
    float degreesToGo = 0;       // from the joint's angle to the end of its span
    std::vector<Touch> touches;  // what the bodies beyond the joint touch, each once
};

// The axes of the figure's current keyframe whose motors are still on.
std::vector<WaitingAxis> waitingAxes(const SceneUnderTest& scene, const RagDoll& figure);

// Whether a waiting limb rests on the stairs, the bench, another figure or a shot box.
// (The ground and the figure's own other bodies do not count.)
bool heldBySomething(const std::vector<WaitingAxis>& axes);

// "RightHip X 12.3 deg (ground, bench)"; the axes separated by "; ".
std::string describe(const std::vector<WaitingAxis>& axes);
