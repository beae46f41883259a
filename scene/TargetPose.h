// The pose that a figure's keyframe drives it toward, as a thin wire figure: the rig's own joint
// frames turned by the keyframe's target angles, from the pelvis as it stands.
#pragma once

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <array>

#include "rig/RigTypes.h"

class RagDoll;
struct Keyframe;

// Per joint, its three angles in the physics library's 6DOF convention: the XYZ Euler
// decomposition of (frame A in world)^-1 * (frame B in world), in which turning body B by +t about
// a frame axis reads as -t.
using JointAngles = std::array<btVector3, JointCount>;
// Per body part, a world transform.
using BodyPlaces = std::array<btTransform, BodyPartCount>;

// One line of the wire, in world space.
struct WireSegment {
    btVector3 from;
    btVector3 to;
};
// Per body part, its capsule's axis from the joint that holds it to the axis's far end; the
// pelvis, held by no joint, from the bottom of its axis to the top.
using PoseWire = std::array<WireSegment, BodyPartCount>;

// The basis of frame B in frame A at which a joint reads `angles`, and the angles a joint reads at
// the basis `relative` (the library's decomposition: Y within [-pi/2, pi/2]).
btMatrix3x3 rotationForAngles(const btVector3& angles);
btVector3 anglesOfRotation(const btMatrix3x3& relative);

// The keyframe that the figure plays now, or null when it plays none.
const Keyframe* playingKeyframe(const RagDoll& figure);
// The joints' angles as the bodies stand now.
JointAngles currentAngles(const RagDoll& figure);
// The angles `keyframe` drives the joints to: each listed joint's targets clamped into its
// recorded range, as the player drives them; a free axis and every joint the keyframe does not
// list (all of them for a null keyframe) keep their current angle.
JointAngles targetAngles(const RagDoll& figure, const Keyframe* keyframe);
// The bodies placed from the pelvis as it stands: each joint's frame B on its frame A, turned by
// the joint's angles, with the two anchors together.
BodyPlaces placesForAngles(const RagDoll& figure, const JointAngles& angles);
// The bodies as they stand now.
BodyPlaces currentPlaces(const RagDoll& figure);
// The wire of the bodies at `places`.
PoseWire wireAt(const RagDoll& figure, const BodyPlaces& places);
// The wire of the pose that the figure's playing keyframe drives it toward (its current pose when
// it plays none).
PoseWire targetPoseWire(const RagDoll& figure);
