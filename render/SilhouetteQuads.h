// The side walls of a convex shape's shadow volume as an array of quads, for one array draw.
#pragma once

#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btVector3.h>

struct HullCache;

// Appends to `positions` the quads over the hull's silhouette edges seen along `extrusion` (in
// the shape's frame): for each edge whose two faces the light sees from opposite sides, in the
// cache's order, the corners a, b, b + extrusion, a + extrusion, with a the end that keeps the
// quad facing out. Three floats per corner. Returns the number of corners appended.
int appendSilhouetteQuads(const HullCache& cache, const btVector3& extrusion,
                          btAlignedObjectArray<float>& positions);
