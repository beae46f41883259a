// How far the shadow volumes reach: just below everything they could shadow, where that cannot
// change the picture. A pixel's shadow is the count of volume faces between the near plane and
// the surface it shows, so a volume may lose any part that no such stretch of a view ray passes
// through: what lies below every body while the whole near plane lies above that (the stretches
// stay above it), and what lies inside the ground box while the near plane lies above the box's
// top (a ray that reached in would have met the box's face first).
#pragma once

#include <LinearMath/btScalar.h>
#include <LinearMath/btVector3.h>

#include <limits>

class btCollisionObject;
class btCollisionWorld;
class btTransform;

// No cut: every volume is extruded by the full sun direction.
constexpr btScalar kNoShadowFloor = -std::numeric_limits<btScalar>::infinity();

// Where an object is drawn: a rigid body with a motion state where that puts it (the
// interpolated transform), anything else at its world transform.
const btTransform& drawnTransform(const btCollisionObject& object);

// A height one unit below the lowest point of every collision object's bounds as drawn (the
// ground box's bottom included); kNoShadowFloor for an empty world.
btScalar heightBelowEveryObject(const btCollisionWorld& world);

// The lowest world height of the near plane of the view given by the column-major projection
// and model-view matrices: the height below which no view ray starts. -infinity when the
// matrices cannot be inverted.
btScalar lowestNearPlaneHeight(const float projection[16], const float modelview[16]);

// Where the volumes of a frame may end.
struct ShadowFloors {
    // One unit below every object's bounds; kNoShadowFloor when the volumes keep their full
    // length (the view starts below it, or the sun does not shine downwards).
    btScalar belowEverything = kNoShadowFloor;
    // The lowest object, when it is a static box with the world's axes (the ground) and the view
    // starts above its top. No view ray reaches into it: its faces that face the view are drawn
    // and hide its inside. So a volume that stays within the box's footprint from its object
    // down to the box's bottom may end one unit below the box's top, inside it.
    bool hasGround = false;
    btVector3 groundLow{0, 0, 0}, groundHigh{0, 0, 0};
};

// The floors of a frame: belowEverything when the whole near plane lies above
// heightBelowEveryObject and the sun shines downwards; the ground box when the near plane also
// lies above its top.
ShadowFloors shadowFloorsFor(const btCollisionWorld& world, const btVector3& sunDirection,
                             btScalar lowestViewHeight);

// The floor for the volume of an object with these bounds: just inside the ground box when the
// object lies above its top (half a unit of it may sink in) and its bounds, swept along the sun
// down to the box's bottom, stay a unit inside the box's footprint; belowEverything otherwise.
btScalar floorFor(const ShadowFloors& floors, const btVector3& low, const btVector3& high,
                  const btVector3& sunDirection);

// The extrusion for an object whose bounds reach up to `top`: the sun direction shortened so
// that every point of the object, moved along it, ends on or below `floor`; the sun direction
// itself when that is not shorter (or for kNoShadowFloor). Never longer than the sun direction.
btVector3 extrusionToFloor(const btVector3& sunDirection, btScalar top, btScalar floor);
