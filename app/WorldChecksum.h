#pragma once

#include <cstdint>

class btDynamicsWorld;

// A 64-bit FNV-1a hash of the world's course: the number of collision objects and, for each in
// the world's order, the bits of its transform and, for a rigid body, of its linear and angular
// velocity. Two worlds that hash alike have moved alike to the last bit (but for a collision).
std::uint64_t worldChecksum(const btDynamicsWorld& world);
