// The profiler's timings as text in the window's top-left corner.

#include "app/DemoApplication.h"

void DemoApplication::drawProfileOverlay(int&, int&, int) {}
