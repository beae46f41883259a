// The pose that the workbench's joint sliders drive the active figure to, played with the
// animation player's own rule: as an animation of one keyframe, so that arrival, locking and the
// servo inspector work as for any keyframe.
#pragma once

#include "animation/Keyframe.h"

class RagDoll;
struct JointsView;

// The seconds in which a pose of the sliders is reached.
constexpr float kSlidersPoseSeconds = 0.5f;
// The force, as an animation gives it, of a joint in the sliders' pose while its motors have the
// joint's own default (too weak to lift a limb).
constexpr float kPoseForce = 100;

// The sliders' pose of `figure`: the targets its joints aim at now, one target a joint in the
// order of the joints, as a keyframe of kSlidersPoseSeconds. Each axis's angle is the end of its
// span that its motor drives it toward, the angle its limits lock it on, or (its motor off with
// room between its limits) its angle as it stands; the force is the one its motors have, as an
// animation's force (kPoseForce where they have the joint's own default).
Keyframe slidersPose(const RagDoll& figure);

// Plays `pose` on `figure` as an animation of that one keyframe, named "pose" (one such
// animation a figure, made again at each call).
void holdPose(RagDoll& figure, const Keyframe& pose);

// The workbench's joint controls (PanelControls.h) on the active figure `figure` (null: none):
// "hold pose" plays its sliders' pose; an axis's target (degrees) or a joint's force takes that
// into the sliders' pose and plays it, and `posedJoint` becomes that joint. False for a control
// that is not a joint's.
bool applyJointControl(RagDoll* figure, int control, float value, int& posedJoint);

// What the Joints section shows of `figure` (null: no figure), `posedJoint` the joint changed last.
void fillJointsView(const RagDoll* figure, int posedJoint, JointsView& view);
