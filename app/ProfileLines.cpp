/*
 * Turns one level of the profile tree into display text, or just counts the lines that text would
 * take. Both functions rewind the given iterator and walk it to its end, so the caller gets it
 * back past the last child but still on the same parent.
 */
#include "app/ProfileLines.h"

#include <cstdarg>
#include <cstdio>

#include "app/Profiler.h"

namespace {

constexpr double kSmallestTime = 1.1920929e-7;

// A part of 5 ms in a whole of 20 ms gives 25; a whole at or below kSmallestTime gives 0, which
// also keeps a zero from being divided by.
double percentOf(double part, double whole) {
    return whole > kSmallestTime ? 100 * part / whole : 0;
}

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
    char line[128];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    return line;
}

}  // namespace

std::vector<std::string> profileOverlayLines(ProfileIterator& level, double timeSinceResetMs,
                                             int frames) {
    std::vector<std::string> lines;
    level.First();
    // stopProfile never calls leave() on the root, so the root's own total stays 0 and the time
    // since the reset takes its place.
    const double parentTime =
        level.Is_Root() ? timeSinceResetMs : level.Get_Current_Parent_Total_Time();
    lines.push_back(formatted("--- Profiling: %s (total running time: %.3f ms) ---",
                              level.Get_Current_Parent_Name(), parentTime));
    lines.push_back("press (1,2...) to display child timings, or 0 for parent");

    double accounted = 0;
    for (int i = 1; !level.Is_Done(); ++i, level.Next()) {
        const double time = level.Get_Current_Total_Time();
        accounted += time;
        lines.push_back(formatted("%d -- %s (%.2f %%) :: %.3f ms / frame (%d calls)", i,
                                  level.Get_Current_Name(), percentOf(time, parentTime),
                                  frames > 0 ? time / frames : 0.0,
                                  level.Get_Current_Total_Calls()));
    }
    // With a parent of 20 ms and children of 5 and 12 ms, this line shows 15 % and 3 ms.
    lines.push_back(formatted("%s (%.3f %%) :: %.3f ms", "Unaccounted",
                              percentOf(parentTime - accounted, parentTime),
                              parentTime - accounted));
    lines.push_back("-------------------------------------------------");
    return lines;
}

int profileOverlayLineCount(ProfileIterator& level) {
    int children = 0;
    for (level.First(); !level.Is_Done(); level.Next())
        ++children;
    // The title and the hint, then the unaccounted time and the rule.
    return 2 + children + 2;
}
