#pragma once

#include <LinearMath/btVector3.h>

class btCompoundShape;

// A landing with a run of steps falling away on each side along z, with side walls and sloped
// rails when wallHeight > 0. `size` holds the half extents; needs 2 * size.y / stepHint >= 1.
btCompoundShape* buildStairs(const btVector3& size, float stepHint, float wallHeight);

// A seat on four legs, with two posts and a backrest on its +z side.
btCompoundShape* buildBench(const btVector3& size);
