#include "hud/StatusLine.h"

#include <cstdio>

#include "animation/Animation.h"
#include "animation/AnimationNames.h"
#include "app/WorldDump.h"
#include "ragdoll/RagDoll.h"
#include "scene/RagdollStage.h"

namespace {

// How long the outcome of '=' stays on the status line.
constexpr double kDumpNoticeMicros = 3e6;
// How long a notice of the animation file or the keys stays there.
constexpr double kNoticeMicros = 5e6;

std::string figureLine(const RagdollStage& stage) {
    const RagDoll* figure = stage.activeFigure();
    if (figure == nullptr)
        return "no figure";
    char line[128];
    const int number = stage.activeRagdoll + 1;
    const int count = stage.ragdolls.size();
    const Animation* animation = figure->activeAnimation();
    if (animation == nullptr) {
        std::snprintf(line, sizeof line, "figure %d of %d: idle", number, count);
    } else {
        std::snprintf(line, sizeof line, "figure %d of %d: %s, keyframe %d of %d, %d substeps",
                      number, count, animationName(animation), figure->keyframeIndex + 1,
                      animation->keyframes.size(), figure->keyframeSubsteps);
    }
    return line;
}

}  // namespace

std::vector<std::string> statusLines(const RagdollStage& stage, double wallMicros) {
    const Overlays& overlays = stage.overlays;
    char first[128];
    // What the keys set comes first, in columns that do not move: "running"/"paused ", the slow
    // motion's factor in three characters.
    const int lead = std::snprintf(
        first, sizeof first, "%s  slow %-3s  shot %.0f  world ", stage.idle ? "paused " : "running",
        overlays.slowMotion.label().c_str(), double(stage.grabber().getShotSpeed()));
    char* rest = first + lead;
    const size_t room = sizeof first - size_t(lead);
    if (!stage.idle) {
        // Three decimals below 0.2, so that 1/8 shows as 0.125.
        const double speed = overlays.meter.worldSpeed();
        std::snprintf(rest, room,
                      speed < 0.2 ? "%-5.3f %.1f ms %.0f fps" : "%-5.2f %.1f ms %.0f fps", speed,
                      overlays.meter.frameMilliseconds(), overlays.meter.framesPerSecond());
    } else if (!overlays.singleStep.taken) {
        std::snprintf(rest, room, "0");
    } else if (overlays.singleStep.steps == 0) {
        std::snprintf(rest, room, "0     s: no step");
    } else {
        std::snprintf(rest, room, "0     s: step %.2f ms", overlays.singleStep.micros / 1000.0);
    }
    std::vector<std::string> lines{first, figureLine(stage)};
    if (overlays.dumpShownSince >= 0 && wallMicros - overlays.dumpShownSince < kDumpNoticeMicros) {
        lines.push_back(stage.lastDump.written
                            ? std::string("dump written to ") + kWorldDumpFile
                            : "dump not written: " + (stage.lastDump.error.empty()
                                                          ? std::string("no world")
                                                          : stage.lastDump.error));
    }
    if (overlays.noticeSince >= 0 && wallMicros - overlays.noticeSince < kNoticeMicros)
        lines.push_back(overlays.notice);
    return lines;
}
