#pragma once

#include <string>

// What a recording names of the program that made it: the program's version with the build id
// that the linker gave the binary, and the physics library's version with its precision. A
// recording replays only under the same two lines.
std::string programIdentity();  // "joint6dof 1.0.0 build 8c1f..." ("build none" without an id)
std::string physicsIdentity();  // "bullet 324 float"
