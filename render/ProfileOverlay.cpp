// The profiler's timings as text in the window's top-left corner.

#include <GL/gl.h>

#include <cstdarg>
#include <cstdio>

#include "app/DemoApplication.h"
#include "app/Profiler.h"
#include "render/BitmapFont.h"

namespace {

// The time since the last profiler reset, as last read; frozen while the program is paused.
double shownTimeSinceResetMs = 0;

constexpr double kSmallestTime = 1.1920929e-7;

// A share of `whole` in percent, 0 when there is no whole to share.
double percentOf(double part, double whole) {
    return whole > kSmallestTime ? 100 * part / whole : 0;
}

struct OverlayLines {
    int& x;
    int& y;
    int lineStep;

    void print(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char line[128];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(line, sizeof line, format, arguments);
        va_end(arguments);
        glRasterPos3f(float(x), float(y), 0);
        drawString(x, y, line);
        y += lineStep;
    }
};

}  // namespace

void DemoApplication::drawProfileOverlay(int& x, int& y, int lineStep) {
    if (!idle)
        shownTimeSinceResetMs = ProfileManager::timeSinceResetMs();
    const int frames = ProfileManager::frameCountSinceReset();

    ProfileIterator& level = *profileIterator;
    level.First();
    const double parentTime =
        level.Is_Root() ? shownTimeSinceResetMs : level.Get_Current_Parent_Total_Time();

    OverlayLines lines{x, y, lineStep};
    lines.print("--- Profiling: %s (total running time: %.3f ms) ---",
                level.Get_Current_Parent_Name(), parentTime);
    lines.print("press (1,2...) to display child timings, or 0 for parent");

    double accounted = 0;
    for (int i = 1; !level.Is_Done(); ++i, level.Next()) {
        const double time = level.Get_Current_Total_Time();
        accounted += time;
        lines.print("%d -- %s (%.2f %%) :: %.3f ms / frame (%d calls)", i, level.Get_Current_Name(),
                    percentOf(time, parentTime), frames > 0 ? time / frames : 0.0,
                    level.Get_Current_Total_Calls());
    }
    lines.print("%s (%.3f %%) :: %.3f ms", "Unaccounted",
                percentOf(parentTime - accounted, parentTime), parentTime - accounted);
    lines.print("-------------------------------------------------");
}
