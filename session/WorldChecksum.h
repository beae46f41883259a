#pragma once

#include <cstdint>

class btDynamicsWorld;

// A 64-bit FNV-1a hash of the world's course: the number of collision objects and, for each in
// the world's order, the bits of its transform and, for a rigid body, of its linear and angular
// velocity and of the transform its motion state draws (interpolated by the part of a step that
// the world holds over, so the clock's every microsecond counts). Two worlds that hash alike
// have moved alike to the last bit (but for a collision of the hash).
std::uint64_t worldChecksum(const btDynamicsWorld& world);
