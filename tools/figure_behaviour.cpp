// What the figures do, as tables: the real scene in-process at the program's fixed 1/60 s step.
//
//   figure_behaviour defaults   per spot of open ground, with the physics library's own defaults
//                               and with those of the 2.78 interface the figures were designed
//                               for: the turn of a jump in place, the heading drift of 20 s of
//                               Walk, Gym, StandUp after SitDown; SitDown on the bench and
//                               ClimbStairs up the stairs at several places
//   figure_behaviour stalls     how often each non-looping animation does not finish within
//                               1200 frames when started from the states a user reaches
//   figure_behaviour table      per animation and starting state: frames to finish, pelvis and
//                               head heights, heading change and distance (docs/figures.md)
//
// No argument prints all three. Run: ./build/tests/figure_behaviour [defaults|stalls|table]

#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "animation/Animation.h"
#include "ragdoll/RagDoll.h"
#include "tests/support/FigureStates.h"
#include "tests/support/SceneFixture.h"

namespace {

// The tables go here; the scene's set-up prints the key help to standard output, which is muted.
FILE* out = stdout;

void muteStandardOutput() {
    std::fflush(stdout);
    out = fdopen(::dup(STDOUT_FILENO), "w");
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        out = stdout;
}

// The settings under test, forced on the world before every internal step.
struct Variant {
    const char* name;
    bool forced;  // false: the program's own settings, untouched
    bool splitImpulse;
    bool gyroscopic;
    int iterations;
};

const Variant kProgram = {"this program", false, false, false, 10};
const Variant kLibrary324 = {"3.24 defaults (split impulse on, gyroscopic term on)", true, true,
                             true, 10};
const Variant kDesign278 = {"2.78 defaults (split impulse off, no gyroscopic term)", true, false,
                            false, 10};
const Variant kSplitOffOnly = {"split impulse off, gyroscopic term on", true, false, true, 10};
const Variant kGyroOffOnly = {"split impulse on, no gyroscopic term", true, true, false, 10};
const Variant k324With20 = {"3.24 defaults with 20 solver iterations", true, true, true, 20};

void forceVariant(btDynamicsWorld* world, btScalar) {
    const auto& variant = *static_cast<const Variant*>(world->getWorldUserInfo());
    world->getSolverInfo().m_splitImpulse = variant.splitImpulse;
    world->getSolverInfo().m_numIterations = variant.iterations;
    const btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(objects[i]);
        if (body == nullptr || body->getInvMass() == 0)
            continue;
        int flags = body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        if (variant.gyroscopic)
            flags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        body->setFlags(flags);
    }
}

struct Scene : SceneUnderTest {
    explicit Scene(const Variant& variant) {
        if (variant.forced)
            world()->setInternalTickCallback(forceVariant, const_cast<Variant*>(&variant), true);
    }
};

struct Spot {
    const char* name;
    float x, z;
    bool spawn;
};

// Open ground: away from the stairs (x 5 to 35, z 20 to 64) and the bench (x -24 to -16, z 19
// to 21).
const Spot kSpots[] = {
    {"spawn", 0, 10, true},        {"(-10, 0)", -10, 0, false},     {"(30, -20)", 30, -20, false},
    {"(10, -10)", 10, -10, false}, {"(0, -20)", 0, -20, false},     {"(-30, -10)", -30, -10, false},
    {"(45, 0)", 45, 0, false},     {"(-10, -40)", -10, -40, false}, {"(20, -40)", 20, -40, false},
    {"(-40, 40)", -40, 40, false}, {"(-45, 25)", -45, 25, false},   {"(50, 50)", 50, 50, false},
};

RagDoll& figureAt(Scene& scene, const Spot& spot) {
    if (spot.spawn)
        return standingAtSpawn(scene);
    return standingAloneAt(scene, spot.x, spot.z);
}

std::string framesOrStall(const Outcome& outcome) {
    if (!outcome.finished)
        return "stall@" + std::to_string(outcome.keyframe);
    return std::to_string(outcome.frames);
}

void defaultsTable(const Variant& variant) {
    std::fprintf(out, "\n%s\n", variant.name);
    std::fprintf(out, "%-12s %9s %11s %9s %9s %9s %9s %9s\n", "spot", "jump turn", "walk drift",
                 "walk dist", "gym", "sit", "stand up", "pelvis");
    std::vector<float> turns;
    for (const Spot& spot : kSpots) {
        Outcome jump, walk, gym, sit, stand;
        {
            Scene scene(variant);
            jump = playFrom(scene, figureAt(scene, spot), Jump, 600);
        }
        {
            Scene scene(variant);
            walk = playFrom(scene, figureAt(scene, spot), Walk, 20 * kFramesPerSecond);
        }
        {
            Scene scene(variant);
            gym = playFrom(scene, figureAt(scene, spot), Gym, 1200);
        }
        {
            Scene scene(variant);
            RagDoll& figure = figureAt(scene, spot);
            sit = playFrom(scene, figure, SitDown, 600);
            stand = playFrom(scene, figure, StandUp, 600);
        }
        turns.push_back(std::fabs(jump.headingChange));
        std::fprintf(out, "%-12s %9.1f %11.1f %9.1f %9s %9s %9s %9.2f\n", spot.name,
                     jump.headingChange, walk.headingChange, walk.distance,
                     framesOrStall(gym).c_str(), framesOrStall(sit).c_str(),
                     framesOrStall(stand).c_str(), stand.pelvisHeight);
    }
    std::sort(turns.begin(), turns.end());
    std::fprintf(out, "jump turn |deg|: median %.1f, largest %.1f\n", turns[turns.size() / 2],
                 turns.back());

    std::fprintf(out, "%-12s %9s %9s %9s\n", "bench at x", "sit", "pelvis", "on seat");
    for (float x : {-22.5f, -21.f, -20.f, -19.f, -17.5f}) {
        Scene scene(variant);
        RagDoll& figure = standingAloneAt(scene, x, 18.5f);
        const Outcome sit = playFrom(scene, figure, SitDown, 600);
        const float z = figure.bodies[Pelvis]->getWorldTransform().getOrigin().z();
        const bool onSeat =
            std::fabs(sit.pelvisHeight - (2.035f + 1.25f)) < 0.3f && z > 18.85f && z < 21.15f;
        std::fprintf(out, "%-12.1f %9s %9.2f %9s\n", x, framesOrStall(sit).c_str(),
                     sit.pelvisHeight, onSeat ? "yes" : "no");
    }
    std::fprintf(out, "%-12s %9s %9s %9s\n", "stairs at x", "highest", "end", "end z");
    for (float x : {12.f, 16.f, 20.f, 24.f, 28.f}) {
        Scene scene(variant);
        RagDoll& figure = standingAloneAt(scene, x, 67);
        float highest = 0;
        scene.stage.playAnimation(ClimbStairs);
        for (int frame = 0; frame < 12 * kFramesPerSecond; ++frame) {
            scene.step();
            highest = std::max(highest, figure.bodies[Pelvis]->getWorldTransform().getOrigin().y());
        }
        const btVector3 end = figure.bodies[Pelvis]->getWorldTransform().getOrigin();
        std::fprintf(out, "%-12.1f %9.2f %9.2f %9.2f\n", x, highest, end.y(), end.z());
    }
    std::fflush(out);
}

struct StateGroup {
    std::string name;
    std::vector<std::function<RagDoll&(SceneUnderTest&)>> states;
};

std::vector<StateGroup> stallGroups() {
    std::vector<StateGroup> groups;
    groups.push_back({"spawn", {[](SceneUnderTest& s) -> RagDoll& { return standingAtSpawn(s); }}});
    StateGroup turned{"LEFT x4..x20, 3 s", {}};
    for (int presses : {4, 5, 6, 7, 8, 10, 12, 14, 16, 18, 20})
        turned.states.push_back([presses](SceneUnderTest& s) -> RagDoll& {
            return turnedLeft(s, presses, 3 * kFramesPerSecond);
        });
    groups.push_back(turned);
    const struct {
        const char* name;
        const Animation* const* animation;
        int first, every;
    } phases[] = {
        {"during Walk", &Walk, 5, 5},
        {"after Jump, landed", &Jump, 150, 10},
        {"during ClimbStairs", &ClimbStairs, 5, 5},
        {"during SitDown", &SitDown, 1, 1},
    };
    for (const auto& phase : phases) {
        StateGroup group{phase.name, {}};
        for (int k = 0; k < 30; ++k) {
            const Animation* const* animation = phase.animation;
            const int frames = phase.first + k * phase.every;
            group.states.push_back([animation, frames](SceneUnderTest& s) -> RagDoll& {
                return into(s, *animation, frames);
            });
        }
        groups.push_back(group);
    }
    StateGroup spawned{"'e' x5, each figure", {}};
    for (int entry = 0; entry <= 5; ++entry)
        spawned.states.push_back(
            [entry](SceneUnderTest& s) -> RagDoll& { return spawnedWithE(s, 5, entry); });
    groups.push_back(spawned);
    StateGroup interrupted{"Gym interrupted by SitDown", {}};
    for (int k = 0; k < 30; ++k)
        interrupted.states.push_back([k](SceneUnderTest& s) -> RagDoll& {
            RagDoll& figure = into(s, Gym, 10 + 4 * k);
            figure.play(SitDown);
            return figure;
        });
    groups.push_back(interrupted);
    return groups;
}

void stallTable() {
    const struct {
        const char* name;
        const Animation* const* animation;
    } animations[] = {{"SitDown", &SitDown}, {"StandUp", &StandUp}, {"Jump", &Jump}, {"Gym", &Gym}};
    std::fprintf(out, "\nStalls: animations not finished within 1200 frames (stalled/started)\n");
    std::fprintf(out, "%-28s", "starting state");
    for (const auto& animation : animations)
        std::fprintf(out, " %9s", animation.name);
    std::fprintf(out, "\n");
    for (const StateGroup& group : stallGroups()) {
        std::fprintf(out, "%-28s", group.name.c_str());
        for (const auto& animation : animations) {
            if (group.name == "Gym interrupted by SitDown" && *animation.animation != SitDown) {
                std::fprintf(out, " %9s", "");
                continue;
            }
            int stalled = 0;
            for (const auto& reach : group.states) {
                SceneUnderTest scene;
                RagDoll& figure = reach(scene);
                // The interrupted Gym has started its SitDown already: go on with it.
                const Outcome outcome = playFrom(scene, figure, *animation.animation, 1200);
                stalled += outcome.finished ? 0 : 1;
            }
            const std::string cell =
                std::to_string(stalled) + "/" + std::to_string(group.states.size());
            std::fprintf(out, " %9s", cell.c_str());
        }
        std::fprintf(out, "\n");
        std::fflush(out);
    }
}

void behaviourTable() {
    const struct {
        const char* name;
        const Animation* const* animation;
    } animations[] = {{"SitDown", &SitDown}, {"StandUp", &StandUp}, {"Jump", &Jump},
                      {"Gym", &Gym},         {"Walk", &Walk},       {"ClimbStairs", &ClimbStairs}};
    std::fprintf(out,
                 "\nPer animation and starting state: frames to finish (looping: cycles in 600 "
                 "frames), pelvis and head\nheight 1 s after the end, heading change (degrees) and "
                 "distance of the pelvis\n");
    std::fprintf(out, "%-12s %-20s %9s %7s %7s %8s %8s\n", "animation", "starting state", "frames",
                 "pelvis", "head", "heading", "distance");
    const std::vector<StartingState> states = userStartingStates();
    for (const auto& animation : animations) {
        for (const StartingState& state : states) {
            SceneUnderTest scene;
            RagDoll& figure = state.reach(scene);
            const Outcome outcome = playFrom(scene, figure, *animation.animation, 600);
            const std::string frames = (*animation.animation)->loop
                                           ? std::to_string(outcome.loops) + " cycles"
                                           : framesOrStall(outcome);
            std::fprintf(out, "%-12s %-20s %9s %7.2f %7.2f %8.1f %8.2f\n", animation.name,
                         state.name.c_str(), frames.c_str(), outcome.pelvisHeight,
                         outcome.headHeight, outcome.headingChange, outcome.distance);
        }
        std::fflush(out);
    }
}

}  // namespace

int main(int argc, char** argv) {
    muteStandardOutput();
    const std::string mode = argc > 1 ? argv[1] : "all";
    if (mode == "defaults" || mode == "all") {
        std::fprintf(out,
                     "Per spot: jump turn = heading change (degrees) of a jump in place; walk "
                     "drift and distance over\n20 s of Walk; frames to finish Gym, SitDown on the "
                     "floor and StandUp after it; pelvis height\nafter StandUp.\n");
        for (const Variant* variant : {&kLibrary324, &kDesign278, &kProgram})
            defaultsTable(*variant);
        if (argc > 2 && std::strcmp(argv[2], "more") == 0)
            for (const Variant* variant : {&kSplitOffOnly, &kGyroOffOnly, &k324With20})
                defaultsTable(*variant);
    }
    if (mode == "stalls" || mode == "all")
        stallTable();
    if (mode == "table" || mode == "all")
        behaviourTable();
    return 0;
}
