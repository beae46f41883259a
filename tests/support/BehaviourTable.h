#pragma once

// What each built-in animation does from each of the tests' starting states, as one text table:
// frames to finish (for the looping ones the cycles in 600 frames), pelvis and head height one
// second after the end, heading change and distance of the pelvis, and the largest angle each
// joint reached, in whole degrees. The real scene in-process at the program's fixed step.

#include <string>

std::string behaviourTable();
