// The profiler's timings as text in the window's top-left corner.

#include <GL/gl.h>

#include "app/DemoApplication.h"
#include "app/Profiler.h"
#include "render/BitmapFont.h"
#include "render/ProfileLines.h"

namespace {
// The time since the last profiler reset, as last read; frozen while the program is paused.
double shownTimeSinceResetMs = 0;
}  // namespace

void DemoApplication::drawProfileOverlay(int& x, int& y, int lineStep) {
    if (!idle)
        shownTimeSinceResetMs = ProfileManager::timeSinceResetMs();
    const int frames = ProfileManager::frameCountSinceReset();
    for (const std::string& line :
         profileOverlayLines(*profileIterator, shownTimeSinceResetMs, frames)) {
        glRasterPos3f(float(x), float(y), 0);
        drawString(x, y, line.c_str());
        y += lineStep;
    }
}
