/*
 * Assembles two pieces of scenery from boxes and convex hulls, each as one compound shape centred
 * on its origin. The stairs are made from the middle outwards: a landing, optional side walls,
 * steps on both sides and finally the rails, whose slope depends on the rise worked out for the
 * steps. Parts that look alike share one child shape, so cleanup that walks the children meets the
 * same pointer repeatedly and must delete it once.
 */
#include "scene/Environment.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

btCompoundShape* buildStairs(const btVector3& size, float stepHint, float wallHeight) {
    const float sx = size.x();
    const float b = wallHeight;
    // Walls take their room out of the width: the steps keep 0.9 of sx, and walls centred at 0.95
    // sx fill the strip beside them.
    const btVector3 e = b > 0 ? btVector3(sx * 18.f / 20.f, size.y(), size.z()) : size;
    const float ex = e.x(), ey = e.y(), ez = e.z();

    auto* stairs = new btCompoundShape(true);
    btTransform at;
    at.setIdentity();

    stairs->addChildShape(at, new btBoxShape(btVector3(ex, ey, ez / 3)));

    if (b > 0) {
        auto* wall = new btBoxShape(btVector3(ex / 20, ey + b / 2, ez / 3));
        at.setOrigin(btVector3(-sx * 19.f / 20.f, b / 2, 0));
        stairs->addChildShape(at, wall);
        at.setOrigin(btVector3(sx * 19.f / 20.f, b / 2, 0));
        stairs->addChildShape(at, wall);
    }

    // One more than the whole hints in the full height, so the rise stays below the hint: height 2
    // and hint 0.3 give n = 7 and a rise of about 0.286. An n of 1 would make the division by n -
    // 1 below fail.
    const int n = 1 - int(std::trunc(-2 * ey / stepHint));
    const float rise = 2 * ey / float(n);
    const float run = 2 * ez / 3;
    const btQuaternion halfTurn(btVector3(0, 1, 0), SIMD_PI);
    for (int i = 0; i < n; ++i) {
        const int k = n - 1 - i;
        const float depth = float(k) * run / float(n - 1);
        // The last level has no depth because the landing itself is that level, so n = 7 gives six
        // steps a side.
        if (depth == 0)
            continue;
        const float halfHeight = float(i + 1) * rise / 2;
        auto* step = new btBoxShape(btVector3(ex, halfHeight, depth / 2));
        btTransform near;
        near.setIdentity();
        // Each step is a block standing on the floor at -ey and starting at the landing's edge, ez
        // / 3; lower ones reach further out, the lowest to ez.
        near.setOrigin(btVector3(0, halfHeight - ey, depth / 2 + ez / 3));
        stairs->addChildShape(near, step);
        btTransform far(halfTurn, btVector3(0, halfHeight - ey, -(depth / 2 + ez / 3)));
        stairs->addChildShape(far, step);
    }

    if (b > 0) {
        // The rail's top climbs from b above the lowest step to b above the landing, where it
        // meets the wall's top. The half turn reuses the same hull on the +z side with its high
        // end still towards the landing.
        const float w = ex / 20, z3 = ez / 3, yLow = rise - ey + b, yHigh = ey + b;
        const btVector3 points[8] = {{-w, -ey, -z3},  {w, -ey, -z3},   {-w, -ey, z3},
                                     {w, -ey, z3},    {-w, yLow, -z3}, {w, yLow, -z3},
                                     {-w, yHigh, z3}, {w, yHigh, z3}};
        auto* rail = new btConvexHullShape(&points[0].x(), 8, sizeof(btVector3));
        const float railX = sx * 19.f / 20.f, railZ = 2 * ez / 3;
        btTransform place;
        place.setIdentity();
        place.setOrigin(btVector3(-railX, 0, -railZ));
        stairs->addChildShape(place, rail);
        place.setOrigin(btVector3(railX, 0, -railZ));
        stairs->addChildShape(place, rail);
        stairs->addChildShape(btTransform(halfTurn, btVector3(-railX, 0, railZ)), rail);
        stairs->addChildShape(btTransform(halfTurn, btVector3(railX, 0, railZ)), rail);
    }
    return stairs;
}

btCompoundShape* buildBench(const btVector3& size) {
    const float sx = size.x(), sy = size.y(), sz = size.z();
    auto* bench = new btCompoundShape(true);
    btTransform at;
    at.setIdentity();
    bench->addChildShape(at, new btBoxShape(btVector3(sx, sy / 10, sz)));

    auto* leg = new btBoxShape(btVector3(sx / 10, sy / 2, sz / 10));
    // The first four hang from the seat's middle plane down to -sy; the last two stand on it up to
    // sy as posts for the backrest.
    const btVector3 legPlaces[6] = {
        {sx * 9.5f / 10, -sy / 2, sz * 9.5f / 10}, {-sx * 9.5f / 10, -sy / 2, sz * 9.5f / 10},
        {sx * 9.5f / 10, -sy / 2, -sz * 9 / 10},   {-sx * 9.5f / 10, -sy / 2, -sz * 9 / 10},
        {sx * 9.5f / 10, sy / 2, sz * 9.5f / 10},  {-sx * 9.5f / 10, sy / 2, sz * 9.5f / 10}};
    for (const btVector3& place : legPlaces) {
        at.setOrigin(place);
        bench->addChildShape(at, leg);
    }

    at.setOrigin(btVector3(0, sy * 3 / 4, sz * 9.5f / 10));
    bench->addChildShape(at, new btBoxShape(btVector3(sx, sy / 4, sz / 10)));
    return bench;
}
