/*
 * Plays each built-in animation from each user starting state, one simulated scene per pair, and
 * formats the results as text. The starting state's reach brings the scene to the figure, playFrom
 * runs the animation and measures it, and the Outcome becomes one row. The joint columns follow
 * the joint index, the same order in which the heading lists the names.
 */
#include "tests/support/BehaviourTable.h"

#include <cstdio>
#include <vector>

#include "animation/Animation.h"
#include "ragdoll/RagDoll.h"
#include "tests/support/FigureStates.h"
#include "tests/support/WaitingAxes.h"

namespace {

// The loop test must come first: playFrom sets finished only for non-looping animations, so
// framesOrStall would call a looping one a stall.
std::string framesOf(const Outcome& outcome, const Animation& animation) {
    return animation.loop ? std::to_string(outcome.loops) + " cycles" : framesOrStall(outcome);
}

}  // namespace

std::string behaviourTable() {
    std::string table =
        "Per animation and starting state: frames to finish (looping: cycles in 600 frames), "
        "pelvis and head\nheight 1 s after the end, heading change (degrees) and distance of the "
        "pelvis; the largest angle\n(whole degrees) each joint reached, in the rig's order:";
    for (int j = 0; j < JointCount; ++j)
        table += std::string(j == 0 ? " " : ", ") + jointName(JointIndex(j));
    table += "\n";
    char line[256];
    std::snprintf(line, sizeof line, "%-12s %-20s %9s %7s %7s %8s %8s  %s\n", "animation",
                  "starting state", "frames", "pelvis", "head", "heading", "distance",
                  "peak angles");
    table += line;
    const std::vector<StartingState> states = userStartingStates();
    for (const NamedAnimation& played : kBuiltinAnimations) {
        for (const StartingState& state : states) {
            // A new scene for each row, since reach counts its frames from a freshly set-up one.
            SceneUnderTest scene;
            RagDoll& figure = state.reach(scene);
            const Outcome outcome = playFrom(scene, figure, *played.animation, 600);
            std::snprintf(line, sizeof line, "%-12s %-20s %9s %7.2f %7.2f %8.1f %8.2f ",
                          played.name, state.name.c_str(),
                          framesOf(outcome, **played.animation).c_str(), outcome.pelvisHeight,
                          outcome.headHeight, outcome.headingChange, outcome.distance);
            table += line;
            // Peaks are appended one at a time, so the row's length is not bound by the size of
            // line.
            for (float peak : outcome.peakDegrees) {
                std::snprintf(line, sizeof line, " %3.0f", peak);
                table += line;
            }
            table += "\n";
        }
    }
    return table;
}
