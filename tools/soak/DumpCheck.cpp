// Reads back every world dump of a soak run with the physics library's own file loader and
// checks what a sound run leaves behind:
// - every dump loads, with at least the three bodies of the environment;
// - the world only grows: no dump has fewer bodies than the one before;
// - every body's position and orientation are finite, and no body is farther from the origin
//   than anything the input can send it (the fastest shot or fling, plus the fall under gravity,
//   over the time since the start);
// - the figures are whole: their capsules come in runs of 11, never more figures than the 'e'
//   sent plus the first and never fewer than the dump before held ('e' spawns one figure a step,
//   so a dump may come before presses that wait for their steps), 10 joints each, and no figure
//   stays torn apart: a figure flung hard enough (without split impulse, a body pushed deep into
//   others gets all of its penetration back as velocity) may be stretched for a moment, but its
//   joints must pull it together again within kRejoinSeconds.
//
//   soak_check FOLDER/dumps/manifest.txt
//
// Each manifest line: dump file, seconds since the start, figures expected, highest shot speed
// possible, 1 if the simulation was paused.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rig/RigTypes.h"
#include "tests/support/DumpReader.h"

namespace {

constexpr int kEnvironmentBodies = 3;
constexpr int kBodiesPerFigure = BodyPartCount;
constexpr int kJointsPerFigure = JointCount;
// A figure is about 9 units tall at the program's scale. Its joints hold its parts together;
// parts farther apart than this mean the joints have given way.
constexpr double kTornApart = 60.0;
// How long the joints may take to pull a stretched figure together again.
constexpr double kRejoinSeconds = 6.0;
// Faster than any drag can fling a body.
constexpr double kFastestFling = 10000.0;
constexpr double kGravity = 30.0;

struct Entry {
    std::string file;
    double seconds = 0;
    int figures = 0;
    double shotSpeed = 0;
    int paused = 0;
};

bool isFinite(const DumpedBody& body) {
    const btVector3& o = body.position;
    const btQuaternion& q = body.rotation;
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) &&
           std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
           std::isfinite(q.w());
}

// The figures' capsules, in runs of consecutive bodies (a figure makes its 11 in one go).
std::vector<std::vector<btVector3>> figuresOf(const LoadedDump& dump, std::string& problem) {
    std::vector<std::vector<btVector3>> figures;
    size_t i = 0;
    while (i < dump.bodies.size()) {
        if (dump.bodies[i].shapeType != CAPSULE_SHAPE_PROXYTYPE) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < dump.bodies.size() && dump.bodies[end].shapeType == CAPSULE_SHAPE_PROXYTYPE)
            ++end;
        if ((end - i) % kBodiesPerFigure != 0) {
            std::ostringstream text;
            text << "a run of " << end - i << " capsules at body " << i
                 << " is not whole figures of " << kBodiesPerFigure;
            problem = text.str();
        }
        for (size_t first = i; first + kBodiesPerFigure <= end; first += kBodiesPerFigure) {
            std::vector<btVector3> parts;
            for (size_t k = first; k < first + kBodiesPerFigure; ++k)
                parts.push_back(dump.bodies[k].position);
            figures.push_back(parts);
        }
        i = end;
    }
    return figures;
}

double spanOf(const std::vector<btVector3>& parts) {
    double span = 0;
    for (const btVector3& a : parts)
        for (const btVector3& b : parts)
            span = std::max(span, double((a - b).length()));
    return span;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER/dumps/manifest.txt\n", argv[0]);
        return 2;
    }
    const std::string manifestPath = argv[1];
    const std::string folder = manifestPath.substr(0, manifestPath.rfind('/') + 1);
    std::ifstream manifest(manifestPath);
    std::vector<Entry> entries;
    for (std::string line; std::getline(manifest, line);) {
        std::istringstream fields(line);
        Entry entry;
        if (fields >> entry.file >> entry.seconds >> entry.figures >> entry.shotSpeed >>
            entry.paused)
            entries.push_back(entry);
    }
    if (entries.empty()) {
        std::fprintf(stderr, "soak_check: no dumps listed in %s\n", manifestPath.c_str());
        return 1;
    }

    int failures = 0;
    auto fail = [&](const Entry& entry, const std::string& what) {
        std::fprintf(stderr, "soak_check: %s (at %.1f s): %s\n", entry.file.c_str(), entry.seconds,
                     what.c_str());
        ++failures;
    };

    size_t previousBodies = 0;
    size_t mostBodies = 0;
    int mostFigures = 0;
    int programHasFigures = -1;  // unknown until the first dump
    int previousFigures = 0;
    double farthest = 0, widestFigure = 0;
    std::vector<double> tornSince;  // per figure: when it was first seen torn, or -1
    int stretched = 0;
    int fallen = 0;
    for (const Entry& entry : entries) {
        const LoadedDump dump = readWorldDumpFile(folder + entry.file);
        if (!dump.loaded) {
            fail(entry, "the physics library's file loader cannot read it");
            continue;
        }
        if (dump.bodies.size() < size_t(kEnvironmentBodies))
            fail(entry, "it holds " + std::to_string(dump.bodies.size()) +
                            " bodies, fewer than the environment's 3");
        if (dump.bodies.size() < previousBodies)
            fail(entry, "bodies were lost: " + std::to_string(dump.bodies.size()) + " after " +
                            std::to_string(previousBodies));
        previousBodies = dump.bodies.size();
        mostBodies = std::max(mostBodies, dump.bodies.size());

        const double t = entry.seconds + 5.0;
        const double reach = 1000.0 +
                             (std::max(std::fabs(entry.shotSpeed), 40.0) + kFastestFling) * t +
                             0.5 * kGravity * t * t;
        int fallenHere = 0;
        for (size_t i = 0; i < dump.bodies.size(); ++i) {
            const DumpedBody& body = dump.bodies[i];
            if (!isFinite(body)) {
                fail(entry,
                     "body " + std::to_string(i) + " has a non-finite position or orientation");
                continue;
            }
            const double distance = body.position.length();
            farthest = std::max(farthest, distance);
            if (distance > reach) {
                char text[160];
                std::snprintf(text, sizeof text,
                              "body %zu is %.3g units from the origin, farther than any input can "
                              "send it in %.0f s (%.3g)",
                              i, distance, entry.seconds, reach);
                fail(entry, text);
            }
            if (body.position.y() < -50)
                ++fallenHere;
        }
        fallen = std::max(fallen, fallenHere);

        std::string problem;
        const auto figures = figuresOf(dump, problem);
        if (!problem.empty())
            fail(entry, problem);
        if (programHasFigures < 0)
            programHasFigures = figures.empty() ? 0 : 1;
        if (programHasFigures == 1) {
            const int held = int(figures.size());
            if (held > entry.figures || held < previousFigures)
                fail(entry, "it holds " + std::to_string(held) + " figures, " +
                                std::to_string(entry.figures) + " were spawned, " +
                                std::to_string(previousFigures) + " held before");
            previousFigures = held;
            if (dump.constraints != kJointsPerFigure * int(figures.size()))
                fail(entry, "it holds " + std::to_string(dump.constraints) + " joints for " +
                                std::to_string(figures.size()) + " figures");
            tornSince.resize(figures.size(), -1);
            for (size_t f = 0; f < figures.size(); ++f) {
                const double span = spanOf(figures[f]);
                widestFigure = std::max(widestFigure, span);
                if (span <= kTornApart) {
                    tornSince[f] = -1;
                    continue;
                }
                if (tornSince[f] < 0) {
                    tornSince[f] = entry.seconds;
                    ++stretched;
                }
                if (entry.seconds - tornSince[f] >= kRejoinSeconds) {
                    char text[160];
                    std::snprintf(text, sizeof text,
                                  "figure %zu is torn apart: its parts span %.1f units, %.1f s "
                                  "after it was first seen torn",
                                  f, span, entry.seconds - tornSince[f]);
                    fail(entry, text);
                }
            }
            mostFigures = std::max(mostFigures, int(figures.size()));
        }
    }

    std::printf(
        "soak_check: %zu dumps checked: up to %zu bodies, %d figures; farthest "
        "body %.0f units from the origin, widest figure %.1f units, up to %d bodies fallen "
        "off the ground\n",
        entries.size(), mostBodies, mostFigures, farthest, widestFigure, fallen);
    if (stretched > 0)
        std::printf(
            "soak_check: %d times a figure was stretched beyond %.0f units and came "
            "together again (or the run ended first)\n",
            stretched, kTornApart);
    if (programHasFigures == 0)
        std::printf("soak_check: the program spawned no figures; figure checks skipped\n");
    if (failures > 0) {
        std::fprintf(stderr, "soak_check: %d problems found\n", failures);
        return 1;
    }
    return 0;
}
