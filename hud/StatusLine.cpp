/*
 * Builds the status text from a snapshot and a clock reading and keeps no state between calls. The
 * world's line and the figure's line come first, then the optional ones for a replay, a dump and a
 * notice. The last two expire by comparing the reading with times in the snapshot, so both must
 * come from the same clock.
 */
#include "hud/StatusLine.h"

#include <cstdio>

#include "app/WorldDump.h"

namespace {

// How long the outcome of '=' stays on the status line.
constexpr double kDumpNoticeMicros = 3e6;
// How long a notice of the animation file or the keys stays there.
constexpr double kNoticeMicros = 5e6;

std::string figureLine(const HudSnapshot& snapshot) {
    // Active figures count from 1; 0 stands for none.
    if (snapshot.activeFigure == 0)
        return "no figure";
    char line[128];
    if (snapshot.animation.empty()) {
        std::snprintf(line, sizeof line, "figure %d of %d: idle", snapshot.activeFigure,
                      snapshot.figureCount);
    } else {
        std::snprintf(line, sizeof line, "figure %d of %d: %s, keyframe %d of %d, %d substeps",
                      snapshot.activeFigure, snapshot.figureCount, snapshot.animation.c_str(),
                      snapshot.keyframe, snapshot.keyframeCount, snapshot.keyframeSubsteps);
    }
    return line;
}

}  // namespace

std::vector<std::string> statusLines(const HudSnapshot& snapshot, double wallMicros) {
    char first[128];
    // What the keys set comes first, in columns that do not move: "running"/"paused ", the slow
    // motion's factor in three characters.
    const int lead = std::snprintf(first, sizeof first, "%s  slow %-3s  shot %.0f  world ",
                                   snapshot.paused ? "paused " : "running",
                                   snapshot.slowMotion.c_str(), double(snapshot.shotSpeed));
    // The rest starts on the lead's terminating null, so the next snprintf continues the same
    // string in the space left.
    char* rest = first + lead;
    const size_t room = sizeof first - size_t(lead);
    if (!snapshot.paused) {
        // Three decimals below 0.2, so that 1/8 shows as 0.125.
        const double speed = snapshot.worldSpeed;
        // Both formats pad to five characters, "0.125" and "1.00 ", so the frame time keeps its
        // column.
        std::snprintf(rest, room,
                      speed < 0.2 ? "%-5.3f %.1f ms %.0f fps" : "%-5.2f %.1f ms %.0f fps", speed,
                      snapshot.frameMilliseconds, snapshot.framesPerSecond);
    } else if (!snapshot.singleStep.taken) {
        std::snprintf(rest, room, "0");
    } else if (snapshot.singleStep.steps == 0) {
        // The 0 and five spaces are as wide as a padded speed and its space, which puts "s:" where
        // the frame time stands while running.
        std::snprintf(rest, room, "0     s: no step");
    } else {
        std::snprintf(rest, room, "0     s: step %.2f ms", snapshot.singleStep.micros / 1000.0);
    }
    std::vector<std::string> lines{first, figureLine(snapshot)};
    if (!snapshot.playback.empty())
        lines.push_back(snapshot.playback);
    // A start of -1 fails the first test, so nothing shows before the first dump.
    if (snapshot.dumpShownSince >= 0 && wallMicros - snapshot.dumpShownSince < kDumpNoticeMicros) {
        const DumpOutcome& dump = snapshot.lastDump;
        lines.push_back(dump.written
                            ? std::string("dump written to ") + kWorldDumpFile
                            : "dump not written: " +
                                  (dump.error.empty() ? std::string("no world") : dump.error));
    }
    if (snapshot.noticeSince >= 0 && wallMicros - snapshot.noticeSince < kNoticeMicros)
        lines.push_back(snapshot.notice);
    return lines;
}
