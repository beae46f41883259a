// The stage read into the overlays' snapshot, once a frame while an overlay is shown.
#pragma once

#include "hud/HudSnapshot.h"

class RagDoll;
class RagdollStage;
class btRotationalLimitMotor;

// Every field of `snapshot` from the stage as it stands: the pause, the shots' speed, the roster,
// the active figure's animation, keyframe and joints, the axes its keyframe waits for with what
// their limbs touch, the last dump, and what the stage's overlays measure themselves.
void fillHudSnapshot(const RagdollStage& stage, HudSnapshot& snapshot);
// Of those, the pause, the roster and the active figure's animation, keyframe and substeps
// waited alone (what the workbench panel shows of them).
void fillRosterSnapshot(const RagdollStage& stage, HudSnapshot& snapshot);
// The figure's joints, axis by axis, as the servo inspector shows them.
void fillJoints(const RagDoll& figure, ServoAxis (&joints)[JointCount][3]);
// The end of the axis's span that its motor drives it toward.
float targetOf(const btRotationalLimitMotor& motor);
// Whether the range lets `axis` move (an axis held by its limits does not).
bool axisMoves(const JointRange& range, int axis);
