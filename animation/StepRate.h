#pragma once

// The world's fixed step rate: the stage steps the world in fixed steps of 1 / kStepsPerSecond
// seconds, and the animation player turns its forces into impulses per such step.
constexpr int kStepsPerSecond = 60;
