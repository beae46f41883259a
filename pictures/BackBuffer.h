#pragma once

#include "pictures/PngFile.h"

// The back buffer of the current GL context, the rectangle from (0, 0) of width x height, as it
// stands before the swap: top row first. The read buffer and the pack alignment are as they were
// afterwards.
RgbPicture readBackBuffer(int width, int height);
